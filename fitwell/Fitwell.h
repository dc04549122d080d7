#pragma once

// Everything a program uses of Fitwell, in one include: the control with its rules, events and
// engine, the platform interfaces it runs on and the in-memory platform, the automation layer,
// and design time (the property page, the definition dialog, the layout preview and check, the
// About box). The Qt adapter has headers of its own under fitwell/qt/.

#include <fitwell/Version.h>
#include <fitwell/about/FrmAbout.h>
#include <fitwell/about/SystemDesktop.h>
#include <fitwell/control/ControlKey.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/control/FitwellEvents.h>
#include <fitwell/control/SettingsCheck.h>
#include <fitwell/control/dispatch/ClassFactory.h>
#include <fitwell/control/dispatch/Dispatch.h>
#include <fitwell/control/dispatch/FitwellDispatch.h>
#include <fitwell/control/dispatch/Variant.h>
#include <fitwell/design/Controls.h>
#include <fitwell/design/FrmDefineResize.h>
#include <fitwell/design/LayoutCheck.h>
#include <fitwell/design/LayoutPreview.h>
#include <fitwell/design/RuleSuggester.h>
#include <fitwell/engine/DezazeDeposition.h>
#include <fitwell/host/Container.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/host/Form.h>
#include <fitwell/host/Member.h>
#include <fitwell/host/MemberProperty.h>
#include <fitwell/host/PropertyBag.h>
#include <fitwell/host/Screen.h>
#include <fitwell/host/Types.h>
#include <fitwell/host/WindowSystem.h>
#include <fitwell/memory/InMemoryContainer.h>
#include <fitwell/memory/InMemoryControl.h>
#include <fitwell/memory/InMemoryForm.h>
#include <fitwell/memory/InMemoryPropertyBag.h>
#include <fitwell/memory/InMemoryScreen.h>
#include <fitwell/memory/InMemoryWindowSystem.h>
#include <fitwell/model/Actions.h>
#include <fitwell/model/ObjectSizePosTracking.h>
#include <fitwell/model/ObjectSizePosTrackings.h>
#include <fitwell/model/ResizeObject.h>
#include <fitwell/model/ResizeObjects.h>
#include <fitwell/sizelimit/Globals.h>
