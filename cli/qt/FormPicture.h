#pragma once

// A form's picture as its window shows it, as QWidget::grab takes it, within a stack of the
// usual size. Qt draws a widget's children recursively, a frame for each sibling that meets the
// area drawn (QWidgetPrivate::paintSiblingsRecursive), so a form of many widgets drawn at once
// would need a stack many times the usual size. The picture is drawn in tiles, each meeting at
// most most_at_once widgets (a tile of one pixel meets more where that many overlap there).

#include <QImage>
#include <QWidget>

#include <cstddef>

namespace fitwell::cli::qt {

inline constexpr std::size_t kMostWidgetsDrawnAtOnce = 2048;

QImage FormPicture(QWidget& form, std::size_t most_at_once = kMostWidgetsDrawnAtOnce);

}  // namespace fitwell::cli::qt
