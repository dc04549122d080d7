// The form files in real windows: every example resized through a sequence of sizes lays out as
// `fitwell simulate` lays out the same form, the window stays within its form size limits, and a
// form designed outside its limits shows where `fitwell preview` puts it, from its design size.

#include <cli/Preview.h>
#include <cli/formfile/FormFileIo.h>
#include <cli/qt/FormWindow.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/model/ModelInternals.h>
#include <fitwell/qt/host/QtScreen.h>
#include <fitwell/sizelimit/Globals.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace fitwell::cli::qt {

namespace {

using Json = nlohmann::json;

struct Size {
  Twips width;
  Twips height;
};

// Qt holds every length in whole pixels: a length the engine writes is rounded to pixels
// (TwipsToPixels) and reads back as a multiple of the twips per pixel, while the in-memory platform
// keeps any number of twips. The two lay out alike where every length is already a whole number of
// pixels, so the form is compared with its lengths, and the rule minimums the engine writes, moved
// to the nearest pixel, on the Qt screen. The sizes are whole pixels too, and each differs from the
// last by a multiple of three pixels: at 15 twips per pixel (96 DPI, as offscreen has) a rule's
// fraction of such a change (0.3333, 0.6666) rounds to whole pixels, so no pass rounds on one
// platform only.
float Snap(float twips, float per_pixel) {
  return static_cast<float>(TwipsToPixels(RoundToInt32(twips), per_pixel) *
                            static_cast<double>(per_pixel));
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

FormFile OnQtScreen(FormFile file) {
  const fitwell::qt::QtScreen screen;
  const float x = screen.TwipsPerPixelX();
  const float y = screen.TwipsPerPixelY();
  file.screen = ScreenSpec{screen.Width(), screen.Height(), x, y};
  file.form.width = Snap(file.form.width, x);
  file.form.height = Snap(file.form.height, y);
  for (MemberSpec& member : file.members) {
    for (auto [length, per_pixel] : {std::pair{&member.left, x}, std::pair{&member.top, y},
                                     std::pair{&member.width, x}, std::pair{&member.height, y}}) {
      if (*length) *length = Snap(**length, per_pixel);
    }
    if (!member.properties) continue;
    BagEntries& bag = *member.properties;
    for (std::size_t i = 0; i < bag.size(); ++i) {
      const std::string key(bag.Key(i));
      const bool across = EndsWith(key, "MinimumWidthTwips") || EndsWith(key, "MinLeftTwips");
      const bool down = EndsWith(key, "MinimumHeightTwips") || EndsWith(key, "MinTopTwips");
      if (!across && !down) continue;
      bag.SetValue(i, RoundToInt32(Snap(BagValueToFloat(bag.Value(i)), across ? x : y)));
    }
  }
  return file;
}

// Sizes within the form's limits and the screen: the form's own size, then steps of three pixels
// outward and inward.
std::vector<Size> SizesFor(const FormFile& file) {
  const fitwell::qt::QtScreen screen;
  const float x = screen.TwipsPerPixelX();
  const float y = screen.TwipsPerPixelY();
  Twips min_x = 0, min_y = 0, max_x = RoundToInt32(screen.Width()),
        max_y = RoundToInt32(screen.Height());
  for (const MemberSpec& member : file.members) {
    if (!member.properties) continue;
    for (const BagEntry& entry : *member.properties) {
      if (entry.key == "MinFormSizeX") min_x = std::max(min_x, BagValueToInt32(entry.value));
      if (entry.key == "MinFormSizeY") min_y = std::max(min_y, BagValueToInt32(entry.value));
      if (entry.key == "MaxFormSizeX") max_x = std::min(max_x, BagValueToInt32(entry.value));
      if (entry.key == "MaxFormSizeY") max_y = std::min(max_y, BagValueToInt32(entry.value));
    }
  }
  const Twips width = RoundToInt32(file.form.width);
  const Twips height = RoundToInt32(file.form.height);
  std::vector<Size> sizes{{width, height}};
  const int steps[][2] = {{30, 20}, {-20, -15}, {60, 40}, {-45, -30}, {10, -5}, {0, 0}, {25, 25}};
  for (const auto& [across, down] : steps) {
    const Size size{RoundToInt32(width + 3 * across * static_cast<double>(x)),
                    RoundToInt32(height + 3 * down * static_cast<double>(y))};
    // Both platforms hold the form to its limits in pixels; the comparison keeps clear of them.
    if (size.width < min_x || size.width > max_x || size.height < min_y || size.height > max_y) {
      continue;
    }
    sizes.push_back(size);
  }
  return sizes;
}

// What `fitwell simulate` prints for the form opened, loaded, shown at its own size (as the first
// showing raises Resize after Load) and dragged to each further size, one line per step.
std::vector<Json> Simulate(const FormFile& file, const std::vector<Size>& sizes,
                           const QString& directory) {
  Json scenario = Json::parse(FormFileText(file));
  scenario["steps"] = Json::array(
      {{{"op", "open"}},
       {{"op", "load"}},
       {{"op", "resize"}, {"width", sizes.front().width}, {"height", sizes.front().height}}});
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    scenario["steps"].push_back(
        {{"op", "drag"}, {"width", sizes[i].width}, {"height", sizes[i].height}});
  }
  const QString path = QDir(directory).filePath("scenario.json");
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return {};
  out.write(QByteArray::fromStdString(scenario.dump()));
  out.close();

  QProcess simulate;
  simulate.start(QStringLiteral(FITWELL_COMMAND), {"simulate", path});
  if (!simulate.waitForFinished(60000) || simulate.exitCode() != 0) return {};
  std::vector<Json> lines;
  for (const QByteArray& line : simulate.readAllStandardOutput().split('\n')) {
    if (!line.isEmpty()) lines.push_back(Json::parse(line.toStdString()));
  }
  return lines;
}

// The members as the controls see them, in the form the simulator prints them.
Json QtMembers(const FormWindow& window) {
  Json members = Json::array();
  for (const auto& member : window.Members()) {
    if (member->AsForm() != nullptr) continue;
    Json json;
    json["type"] = member->TypeName();
    json["name"] = member->ReadName();
    SkipStepOnFailure([&] { json["index"] = member->ReadIndex(); });
    for (const auto& [key, property] :
         {std::pair{"left", MemberProperty::Left}, std::pair{"top", MemberProperty::Top},
          std::pair{"width", MemberProperty::Width}, std::pair{"height", MemberProperty::Height}}) {
      SkipStepOnFailure([&] { json[key] = member->ReadLength(property); });
    }
    members.push_back(json);
  }
  return members;
}

Json QtFormSize(const FormWindow& window) {
  const Member& form = *window.Members().front();
  return Json{{"width", form.ReadLength(MemberProperty::Width)},
              {"height", form.ReadLength(MemberProperty::Height)}};
}

Json SimulatedFormSize(const Json& line) {
  return Json{{"width", line["form"]["width"].get<float>()},
              {"height", line["form"]["height"].get<float>()}};
}

// The simulator prints whole lengths as integers; Qt's are floats.
Json AsFloats(Json members) {
  for (Json& member : members) {
    for (const char* key : {"left", "top", "width", "height"}) {
      if (member.contains(key)) member[key] = member[key].get<float>();
    }
  }
  return members;
}

std::vector<BagEntry> Bag(std::initializer_list<std::pair<std::string, BagValue>> entries) {
  std::vector<BagEntry> bag;
  for (const auto& [key, value] : entries) bag.push_back({key, value});
  return bag;
}

// A form with one text box that widens with the form, held between 6000 by 4000 and 9000 by 6000
// twips.
FormFile LimitedForm() {
  FormFile file;
  file.form = HostFormSpec{"frmLimited", 7500, 5000, 0, "Limited"};
  MemberSpec form;
  form.kind = MemberSpec::Kind::HostForm;
  form.type = "Form";
  MemberSpec text;
  text.type = "TextBox";
  text.name = "Text1";
  text.left = 150;
  text.top = 150;
  text.width = 3000;
  text.height = 300;
  MemberSpec control;
  control.kind = MemberSpec::Kind::Fitwell;
  control.type = "Fitwell";
  control.name = "Fitwell1";
  control.left = 150;
  control.top = 3000;
  control.width = 480;
  control.height = 480;
  control.properties = Bag({{"Enabled", kTrue},
                            {"EnforceFormSize", kTrue},
                            {"UseCurrentFormSizeAsMin", kFalse},
                            {"MinFormSizeX", 6000},
                            {"MinFormSizeY", 4000},
                            {"MaxFormSizeX", 9000},
                            {"MaxFormSizeY", 6000},
                            {"UseScreenSizeAsMax", kFalse},
                            {"ResizeObjectCount", 1},
                            {"0001Active", kTrue},
                            {"0001ObjectName", std::string("Text1")},
                            {"0001LeftPositionAction", 0},
                            {"0001TopPositionAction", 0},
                            {"0001WidthResizeAction", 1},
                            {"0001HeightResizeAction", 0},
                            {"0001MinimumWidthTwips", 0},
                            {"0001MinimumHeightTwips", 0}});
  file.members = {form, text, control};
  return file;
}

// A form of the size given, in pixels, held between two sizes: txtName widens with the form,
// lstItems takes half of the change in width and all of it in height, and cmdOK keeps to the
// bottom right corner, where the form is cut when it shows at its maximum. Every change between
// the sizes is an even number of pixels, so that half of one is whole.
FormFile OutsideLimitsForm(QSize form_size, QSize minimum, QSize maximum) {
  const fitwell::qt::QtScreen screen;
  const float x = screen.TwipsPerPixelX();
  const float y = screen.TwipsPerPixelY();
  const auto across = [&](int pixels) { return static_cast<float>(pixels * double{x}); };
  const auto down = [&](int pixels) { return static_cast<float>(pixels * double{y}); };
  const auto member = [](const char* type, const char* name, float left, float top, float width,
                         float height) {
    MemberSpec made;
    made.type = type;
    made.name = name;
    made.left = left;
    made.top = top;
    made.width = width;
    made.height = height;
    return made;
  };
  FormFile file;
  file.screen = ScreenSpec{screen.Width(), screen.Height(), x, y};
  file.form =
      HostFormSpec{"frmOutside", across(form_size.width()), down(form_size.height()), 0, "Outside"};
  MemberSpec form;
  form.kind = MemberSpec::Kind::HostForm;
  form.type = "Form";
  MemberSpec control = member("Fitwell", "Fitwell1", across(150), down(10), 480, 480);
  control.kind = MemberSpec::Kind::Fitwell;
  std::vector<BagEntry> bag = Bag({{"Enabled", kTrue},
                                   {"EnforceFormSize", kTrue},
                                   {"UseCurrentFormSizeAsMin", kFalse},
                                   {"MinFormSizeX", RoundToInt32(across(minimum.width()))},
                                   {"MinFormSizeY", RoundToInt32(down(minimum.height()))},
                                   {"MaxFormSizeX", RoundToInt32(across(maximum.width()))},
                                   {"MaxFormSizeY", RoundToInt32(down(maximum.height()))},
                                   {"UseScreenSizeAsMax", kFalse},
                                   {"ResizeObjectCount", 3}});
  const auto rule = [&](int number, const char* name, int left, int top, int width, int height,
                        float width_amount) {
    const std::string prefix = "000" + std::to_string(number);
    for (const BagEntry& entry : Bag({{"Active", kTrue},
                                      {"ObjectName", std::string(name)},
                                      {"LeftPositionAction", left},
                                      {"TopPositionAction", top},
                                      {"WidthResizeAction", width},
                                      {"HeightResizeAction", height},
                                      {"WidthPercentageAmount", width_amount},
                                      {"MinimumWidthTwips", 0},
                                      {"MinimumHeightTwips", 0}})) {
      bag.push_back({prefix + entry.key, entry.value});
    }
  };
  rule(1, "txtName", 0, 0, 1, 0, 1.0f);
  rule(2, "lstItems", 0, 0, 2, 1, 0.5f);
  rule(3, "cmdOK", 1, 1, 0, 0, 1.0f);
  control.properties = BagEntries(bag);
  file.members = {
      form,
      member("TextBox", "txtName", across(10), down(10), across(form_size.width() - 20), down(24)),
      member("ListBox", "lstItems", across(10), down(40), across(form_size.width() / 3),
             down(form_size.height() - 100)),
      member("CommandButton", "cmdOK", across(form_size.width() - 90),
             down(form_size.height() - 36), across(80), down(26)),
      control};
  return file;
}

// The form's outer size and every placed control's lengths, in the form the preview frames them.
Json FramePlaces(const PreviewFrame& frame) {
  Json places{{"form", {frame.form_width, frame.form_height}}, {"controls", Json::array()}};
  for (const PreviewRow& row : frame.rows) {
    Json lengths = Json::array();
    for (const auto& length : row.geometry) lengths.push_back(length.value_or(-1));
    places["controls"].push_back({row.name, lengths});
  }
  return places;
}

Json WindowPlaces(const FormWindow& window) {
  const Member& form = *window.Members().front();
  Json places{
      {"form", {form.ReadLength(MemberProperty::Width), form.ReadLength(MemberProperty::Height)}},
      {"controls", Json::array()}};
  for (const auto& member : window.Members()) {
    if (member->AsForm() != nullptr || member->IsFitwell()) continue;
    Json lengths = Json::array();
    for (const MemberProperty property : {MemberProperty::Left, MemberProperty::Top,
                                          MemberProperty::Width, MemberProperty::Height}) {
      lengths.push_back(member->ReadLength(property));
    }
    places["controls"].push_back({member->ReadName(), lengths});
  }
  return places;
}

// Counts the control's events, as a host program sees them.
struct EventCount : FitwellEvents {
  int before_resize = 0;
  int resized = 0;
  void BeforeResize(Boolean&) override { ++before_resize; }
  void Resized() override { ++resized; }
};

}  // namespace

class RunCompareTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test's windows start with a window table of their own.
  void cleanup() { Globals::DropWindowTable(); }

  void examplesLayOutAsSimulated_data() {
    QTest::addColumn<QString>("path");
    const QDir examples(QStringLiteral(FITWELL_EXAMPLES));
    const QStringList files = examples.entryList({"*.json"}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString& name : files) {
      QTest::newRow(name.toUtf8().constData()) << examples.filePath(name);
    }
  }

  void examplesLayOutAsSimulated() {
    QFETCH(QString, path);
    const FormFile file = OnQtScreen(ReadScenarioFile(path.toStdString()).form_file);
    const std::vector<Size> sizes = SizesFor(file);
    QVERIFY2(sizes.size() >= 4, "too few sizes within the form's limits");
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const std::vector<Json> simulated = Simulate(file, sizes, directory.path());
    QCOMPARE(simulated.size(), sizes.size() + 2);

    FormWindow window(file, true);
    QVERIFY(window.errors().empty());
    window.Show();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      if (i > 0) window.ResizeTo(sizes[i].width, sizes[i].height);
      const Json& line = simulated[i + 2];
      QVERIFY2(line["error"].is_null(), line.dump().c_str());
      const Json expected = AsFloats(line["members"]);
      const Json actual = QtMembers(window);
      QVERIFY2(actual == expected, ("step " + std::to_string(i + 3) + "\nQt:        " +
                                    actual.dump() + "\nsimulated: " + expected.dump())
                                       .c_str());
      QCOMPARE(QtFormSize(window), SimulatedFormSize(line));
    }
    // Something moved: a comparison of forms that never change would prove nothing.
    QVERIFY(AsFloats(simulated[2]["members"]) != AsFloats(simulated.back()["members"]));
    QVERIFY(window.errors().empty());
  }

  void windowStaysWithinItsLimits() {
    FormWindow window(LimitedForm(), true);
    window.Show();
    const Member& form = *window.Members().front();
    const Member& text = *window.Members()[1];
    const auto outer = [&] {
      return std::pair{form.ReadLength(MemberProperty::Width),
                       form.ReadLength(MemberProperty::Height)};
    };
    const float per_y = fitwell::qt::QtScreen().TwipsPerPixelY();

    window.ResizeTo(12000, 9000);
    QCOMPARE(outer(), (std::pair{9000.0f, 6000.0f}));
    // The text box followed the form only as far as the form went.
    QCOMPARE(text.ReadLength(MemberProperty::Width), 3000.0f + 9000 - 7500);

    window.ResizeTo(3000, 2000);
    // 4000 twips is 266.67 pixels: the window holds 267.
    QCOMPARE(outer(), (std::pair{6000.0f, static_cast<float>(TwipsToPixels(4000, per_y) * per_y)}));
    QCOMPARE(text.ReadLength(MemberProperty::Width), 3000.0f + 6000 - 7500);

    // New limits for the hooked window reach it once the call that set them is over.
    Fitwell& control = *window.ControlNamed("Fitwell1");
    control.SetMaxFormSizeX(10500);
    control.SetEnforceFormSize(kTrue);
    FormWindow::Settle();
    window.ResizeTo(12000, 9000);
    QCOMPARE(outer(), (std::pair{10500.0f, 6000.0f}));

    // Closing the form unloads it, and the window has the limits it had before.
    window.form().close();
    FormWindow::Settle();
    window.ResizeTo(3000, 2000);
    QCOMPARE(outer(), (std::pair{3000.0f, static_cast<float>(TwipsToPixels(2000, per_y) * per_y)}));
    QVERIFY(window.errors().empty());
  }

  void aFormOutsideItsLimitsShowsWhereThePreviewPutsIt_data() {
    QTest::addColumn<QSize>("design");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    QTest::newRow("larger than its maximum")
        << QSize(760, 560) << QSize(300, 200) << QSize(600, 450);
    QTest::newRow("smaller than its minimum")
        << QSize(240, 160) << QSize(360, 240) << QSize(700, 500);
    QTest::newRow("too wide and too short")
        << QSize(760, 160) << QSize(300, 240) << QSize(600, 450);
  }

  void aFormOutsideItsLimitsShowsWhereThePreviewPutsIt() {
    QFETCH(QSize, design);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    const FormFile file = OutsideLimitsForm(design, minimum, maximum);
    const float x = file.screen.twips_per_pixel_x;
    const float y = file.screen.twips_per_pixel_y;
    const std::vector<FormSize> sizes = {{(minimum.width() + 60) * x, (minimum.height() + 40) * y},
                                         {(maximum.width() - 30) * x, (maximum.height() - 20) * y}};
    const std::vector<PreviewFrame> frames = RunPreview(file, sizes);
    // The preview's windows and the real ones are numbered alike, and this thread has one window
    // table: the real window starts with a table of its own.
    Globals::DropWindowTable();
    QCOMPARE(frames.size(), sizes.size() + 2);
    QCOMPARE(frames[1].title, std::string(kFirstShowTitle));
    // The preview itself keeps every control on the form once it is within its limits.
    for (const PreviewFrame& frame : frames) {
      QVERIFY2(frame.findings.empty(), frame.title.c_str());
      QVERIFY(!frame.error);
    }

    FormWindow window(file, true);
    QVERIFY(window.errors().empty());
    EventCount events;
    window.ControlNamed("Fitwell1")->Connect(events);
    // The rules start from the design size, whatever the limits.
    window.ShowAtOwnSize();
    QCOMPARE(WindowPlaces(window), FramePlaces(frames[0]));
    const int resized_at_load = events.resized;
    // Then the window is brought within its limits by a resize of the form, with its events.
    FormWindow::Settle();
    QCOMPARE(WindowPlaces(window), FramePlaces(frames[1]));
    QVERIFY(events.resized > resized_at_load);
    QCOMPARE(events.before_resize, events.resized);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      window.ResizeTo(RoundToInt32(sizes[i].width), RoundToInt32(sizes[i].height));
      QCOMPARE(WindowPlaces(window), FramePlaces(frames[i + 2]));
    }
    window.ControlNamed("Fitwell1")->Disconnect(events);
    QVERIFY(window.errors().empty());
  }

  void designModeListsTheRealWidgets() {
    FormFile file = LimitedForm();
    MemberSpec button;
    button.type = "CommandButton";
    button.name = "cmdOK";
    button.left = 4500;
    button.top = 3000;
    button.width = 1200;
    button.height = 375;
    file.members.insert(file.members.begin() + 2, button);
    FormWindow window(file, false);
    QVERIFY(!window.WidgetOf("Fitwell1")->isHidden());
    QVERIFY(window.WidgetOf("cmdOK") != nullptr);

    Fitwell& control = *window.ControlNamed("Fitwell1");
    control.SyncRules(kTrue);
    QCOMPARE(control.ResizeObjects()->Count(), 2);
    // The button placed on the form gets a rule of its own, after the stored one.
    const auto& rule = control.ResizeObjects()->At(kInternal, 1);
    QCOMPARE(rule.ObjectName(), std::string("cmdOK"));

    const FormFile saved = window.Saved();
    const auto& bag = *saved.members[3].properties;
    const auto named = [&](const std::string& key) {
      return std::find_if(bag.begin(), bag.end(), [&](const BagEntry& e) { return e.key == key; });
    };
    QVERIFY(named("0002ObjectName") != bag.end());
    QCOMPARE(named("0002ObjectName")->value, BagValue(std::string("cmdOK")));
    QCOMPARE(named("ResizeObjectCount")->value, BagValue(std::int32_t{2}));
    // Designing hooks nothing: the window can take any size.
    window.Show();
    window.ResizeTo(3000, 2000);
    QCOMPARE(window.Members().front()->ReadLength(MemberProperty::Width), 3000.0f);
  }
};

}  // namespace fitwell::cli::qt

QTEST_MAIN(fitwell::cli::qt::RunCompareTest)
#include "RunCompareTest.moc"
