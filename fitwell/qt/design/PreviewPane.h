#pragma once

// The live preview beside the definition dialog and the Controls page: the window at the sizes it
// can have (its minimum, its design size and the largest it may take), every control a labelled
// box, the control of the rule at hand highlighted, a held axis dashed with the form size that
// releases it, a control the check finds fault with marked, what the check found listed in words
// under each panel, and a legend. It draws what it is given; the views work it out with
// design::PreviewControl from a copy of the rules.
//
// The pane grows with the room it is given, and a double-click opens the same preview in a
// resizable window of its own. A name is cut to its box, its whole text the box's tooltip; a
// container's name is drawn over what it holds; nothing is drawn beyond its panel.

#include <fitwell/Export.h>
#include <fitwell/design/LayoutPreview.h>
#include <fitwell/design/PreviewLook.h>

#include <QPointer>
#include <QRectF>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class QDialog;

namespace fitwell::qt {

class FITWELL_EXPORT PreviewPane : public QWidget {
  Q_OBJECT

 public:
  // A control's box as drawn in one panel.
  struct Box {
    std::string key;
    // Where the control lies at the panel's scale, also beyond its panel.
    QRectF rect;
    // What of it is drawn: rect within the panel; empty when it lies wholly beyond.
    QRectF shown;
    const char* fill;
    const char* stroke;
    bool dashed;
    // It holds other controls: its name is drawn after theirs, on a band of its own.
    bool container;
    // The name as drawn, cut at its end to the box, and where; empty when it is not drawn (the box
    // is too small, or the name would print over another).
    QString label;
    QRectF label_rect;
    // The label laid out once for drawing.
    QStaticText label_text;
    // What the check found with it, one line each; without a finding, its whole name.
    std::string tooltip;
  };
  // One size of the form: its title, its outline and what is drawn in and under it.
  struct Panel {
    QRectF title;
    QRectF outline;
    std::vector<Box> boxes;
    // The lines under the panel: the first of the check's findings, and how many more there are.
    std::vector<std::string> finding_texts;
    std::vector<QRectF> finding_lines;
  };

  // The findings listed under a panel; more are counted in one line.
  static constexpr std::size_t kMostFindingLines = 4;

  explicit PreviewPane(QWidget* parent = nullptr);
  ~PreviewPane() override;

  void Show(std::vector<design::PreviewedForm> forms, std::string highlighted_key);
  // What is drawn: the model the pane paints from.
  const std::vector<design::PreviewedForm>& forms() const { return forms_; }
  const std::string& highlighted_key() const { return highlighted_; }
  static std::span<const design::look::LegendEntry> legend() { return design::look::kPaneLegend; }
  // The panels at the pane's present size, in the forms' order.
  const std::vector<Panel>& Panels() const { return panels_; }
  // Each control's box in each panel at the pane's present size, in the forms' order.
  std::vector<std::vector<Box>> Boxes() const;

  // What the check found at one size, one line each: the control's name and what is wrong.
  static std::vector<std::string> FindingLines(const design::PreviewedForm& form);

  // Opens the same preview in a resizable window of its own, or brings that window forward; it
  // follows every later Show. A double-click on the pane does the same.
  void Enlarge();
  // The pane of that window while it is open, else null.
  PreviewPane* enlarged() const;

  QSize sizeHint() const override { return {360, 480}; }
  QSize minimumSizeHint() const override { return {280, 380}; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Relayout();
  std::vector<Panel> Layout() const;
  double LineHeight() const;

  std::vector<design::PreviewedForm> forms_;
  std::string highlighted_;
  std::vector<Panel> panels_;
  // Each name cut to a width in whole pixels, laid out for drawing: most boxes keep their width
  // from one change to the next. Emptied when the font changes or it holds many times what is
  // drawn.
  struct CutName {
    QString text;
    double advance = 0;
    QStaticText laid_out;
  };
  mutable std::unordered_map<std::string, CutName> cut_names_;
  // The window of Enlarge, and the pane in it; a pane in such a window opens none of its own.
  QPointer<QDialog> window_;
  PreviewPane* window_pane_ = nullptr;
  bool enlargeable_ = true;
};

}  // namespace fitwell::qt
