#pragma once

// The live preview beside the definition dialog and the Controls page: the window at the sizes it
// can have (its minimum, its design size and the largest it may take), every control a labelled
// box, the control of the rule at hand highlighted, a held axis dashed with the form size that
// releases it, a control the check finds fault with marked, what the check found listed in words
// under each panel, and a legend. It draws what it is given; the views work it out with
// design::PreviewControl from a copy of the rules.

#include <fitwell/Export.h>
#include <fitwell/design/LayoutPreview.h>
#include <fitwell/design/PreviewLook.h>

#include <QRectF>
#include <QWidget>

#include <span>
#include <string>
#include <vector>

namespace fitwell::qt {

class FITWELL_EXPORT PreviewPane : public QWidget {
  Q_OBJECT

 public:
  // A control's box as drawn in one panel.
  struct Box {
    std::string key;
    QRectF rect;
    const char* fill;
    const char* stroke;
    bool dashed;
    // What the check found with it, one line each; empty when nothing.
    std::string tooltip;
  };

  explicit PreviewPane(QWidget* parent = nullptr);

  void Show(std::vector<design::PreviewedForm> forms, std::string highlighted_key);
  // What is drawn: the model the pane paints from.
  const std::vector<design::PreviewedForm>& forms() const { return forms_; }
  const std::string& highlighted_key() const { return highlighted_; }
  static std::span<const design::look::LegendEntry> legend() { return design::look::kPaneLegend; }
  // Each control's box in each panel at the pane's present size, in the forms' order.
  std::vector<std::vector<Box>> Boxes() const;

  // What the check found at one size, one line each: the control's name and what is wrong.
  static std::vector<std::string> FindingLines(const design::PreviewedForm& form);

  QSize sizeHint() const override { return {280, 380}; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Panel {
    QRectF title;
    QRectF outline;
    std::vector<Box> boxes;
    std::vector<QRectF> finding_lines;
  };
  std::vector<Panel> Layout() const;
  double LineHeight() const;

  std::vector<design::PreviewedForm> forms_;
  std::string highlighted_;
};

}  // namespace fitwell::qt
