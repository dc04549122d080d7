#include <cli/qt/FormPicture.h>

#include <QPainter>
#include <QPixmap>

#include <vector>

namespace fitwell::cli::qt {

namespace {

// The part of the form each widget shows in, within the widgets that hold it.
std::vector<QRect> ShownParts(const QWidget& form) {
  struct Holder {
    const QWidget* widget;
    QPoint place;
    QRect shown;
  };
  std::vector<QRect> parts;
  std::vector<Holder> holders{{&form, QPoint(), form.rect()}};
  while (!holders.empty()) {
    const Holder holder = holders.back();
    holders.pop_back();
    for (const QObject* child : holder.widget->children()) {
      const auto* widget = qobject_cast<const QWidget*>(child);
      if (widget == nullptr || widget->isWindow() || widget->isHidden()) continue;
      const QPoint place = holder.place + widget->pos();
      const QRect shown = holder.shown.intersected(QRect(place, widget->size()));
      if (shown.isEmpty()) continue;
      parts.push_back(shown);
      holders.push_back({widget, place, shown});
    }
  }
  return parts;
}

}  // namespace

QImage FormPicture(QWidget& form, std::size_t most_at_once) {
  // As QWidget::grab makes it.
  const qreal ratio = form.devicePixelRatio();
  QPixmap pixmap((QSizeF(form.size()) * ratio).toSize());
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  const auto draw = [&](const QRect& tile) {
    form.render(&painter, tile.topLeft(), QRegion(tile),
                QWidget::DrawWindowBackground | QWidget::DrawChildren);
  };

  // Tiles halved, the longer side first, until each meets few enough widgets.
  struct Tile {
    QRect area;
    std::vector<QRect> parts;  // those that meet it
  };
  std::vector<Tile> tiles;
  tiles.push_back({form.rect(), ShownParts(form)});
  while (!tiles.empty()) {
    Tile tile = std::move(tiles.back());
    tiles.pop_back();
    const QRect& area = tile.area;
    if (tile.parts.size() <= most_at_once || (area.width() == 1 && area.height() == 1)) {
      draw(area);
      continue;
    }
    QRect first = area;
    QRect second = area;
    if (area.width() >= area.height()) {
      first.setWidth(area.width() / 2);
      second.setLeft(first.right() + 1);
    } else {
      first.setHeight(area.height() / 2);
      second.setTop(first.bottom() + 1);
    }
    // The second is drawn after the first: tiles do not overlap, so the order only follows the
    // picture's.
    for (const QRect& half : {second, first}) {
      Tile part{half, {}};
      for (const QRect& shown : tile.parts) {
        if (shown.intersects(half)) part.parts.push_back(shown);
      }
      tiles.push_back(std::move(part));
    }
  }
  painter.end();
  return pixmap.toImage();
}

}  // namespace fitwell::cli::qt
