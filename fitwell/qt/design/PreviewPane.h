#pragma once

// The live preview beside the definition dialog and the Controls page: the form at its minimum
// size, its design size and 150% of it, every control a labelled box, the control of the rule at
// hand highlighted, a held axis dashed with the form size that releases it, and a control the
// check finds fault with in the error colour. It draws what it is given; the views work it out
// with design::PreviewLayout from a copy of the rules.

#include <fitwell/Export.h>
#include <fitwell/design/LayoutPreview.h>

#include <QWidget>

#include <string>
#include <vector>

namespace fitwell::qt {

class FITWELL_EXPORT PreviewPane : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewPane(QWidget* parent = nullptr);

  void Show(std::vector<design::PreviewedForm> forms, std::string highlighted_key);
  // What is drawn: the model the pane paints from.
  const std::vector<design::PreviewedForm>& forms() const { return forms_; }
  const std::string& highlighted_key() const { return highlighted_; }

  QSize sizeHint() const override { return {280, 380}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<design::PreviewedForm> forms_;
  std::string highlighted_;
};

}  // namespace fitwell::qt
