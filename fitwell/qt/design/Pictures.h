#pragma once

// The pictures the headless forms name, drawn: the page's control icon, the dialog's padlock and
// with-form arrows and its control with the four arrows, and the maker's logo. An unknown name
// gives a transparent picture.

#include <fitwell/Export.h>

#include <QIcon>
#include <QPixmap>
#include <QSize>

#include <string>

namespace fitwell::qt {

FITWELL_EXPORT QPixmap DrawPicture(const std::string& name, QSize size);
// The picture at the image lists' size; none for an empty name.
FITWELL_EXPORT QIcon PictureIcon(const std::string& name);

}  // namespace fitwell::qt
