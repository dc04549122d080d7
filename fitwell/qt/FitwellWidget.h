#pragma once

// The widget that stands for a Fitwell control on its form: a 32 by 32 pixel icon while the form
// is designed, hidden while it runs. It is a member of the form's container like any control, of
// type "Fitwell".

#include <QWidget>

namespace fitwell::qt {

class FitwellWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kIconPixels = 32;

  FitwellWidget(QWidget& form, bool user_mode);

  QSize sizeHint() const override { return QSize(kIconPixels, kIconPixels); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace fitwell::qt
