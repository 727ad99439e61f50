// What assistive technology reads, through QAccessible as a screen reader or a
// test driver sees it over AT-SPI: every control by what the window shows, in the
// current language and as the run changes the captions.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QWindow>
#include <map>

#include "gui/ApplicationSetup.h"
#include "gui/MainWindowView.h"
#include "gui/WindowLanguages.h"
#include "programmer/window/ProgrammingRun.h"
#include "support/RunStory.h"

namespace kb::gui {
namespace {

using testing::kWindowLanguages;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QAccessibleInterface* Read(const QWidget& view, const std::string& name) {
  auto* widget = view.findChild<QWidget*>(Q(name));
  return widget != nullptr ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

QString NameOf(QAccessibleInterface* read) { return read->text(QAccessible::Name); }

QString WithoutAccessKey(const std::string& caption) {
  QString text = Q(caption);
  return text.remove('&');
}

// The labels a control is linked to, by their names.
QStringList LabelsOf(QAccessibleInterface* read) {
  QStringList labels;
  for (const auto& [label, relation] : read->relations(QAccessible::Label)) labels << NameOf(label);
  return labels;
}

TEST(Accessibility, EveryControlReadsAsTheWindowShowsIt) {
  // A few word fields per language, spelt out; the rest must at least differ.
  const std::map<int, std::map<std::string, QString>> wordFieldNames = {
      {0,
       {{"Ens0", "SER_0, DATA TO PROGRAM"},
        {"Eos0", "SER_0, CURRENT DATA"},
        {"Ek12", "Key1 word 2, DATA TO PROGRAM"},
        {"Eot1", "Transport Code 1, DATA TO PROGRAM"},
        {"Edsc", "Discrim. Cntr., DATA TO PROGRAM"}}},
      {1,
       {{"Ens0", QString::fromUtf8("SER_0, PROGRAMOZANDÓ ADATOK")},
        {"Ek20", QString::fromUtf8("Key2 szó 0, PROGRAMOZANDÓ ADATOK")},
        {"Eou3", "USR_3, JELENLEGI ADATOK"}}},
      {2,
       {{"Ek12", "Key1 Wort 2, PROGRAMMIERENDE DATEN"}, {"Eocw", "Config. word, AKTUALE DATEN"}}},
  };
  for (const auto& language : kWindowLanguages) {
    SCOPED_TRACE(language.code);
    kb::testing::TestWindow w;
    testing::ChooseLanguage(*w, language.index);
    w->Ens0.SetText("1234");
    MainWindowView view(*w);
    view.show();

    // The title is the caption and nothing else.
    const QString title = Q(w->Caption());
    EXPECT_EQ(view.windowTitle(), title);
    EXPECT_EQ(view.windowHandle()->title(), title);
    EXPECT_EQ(NameOf(QAccessible::queryAccessibleInterface(&view)), title);

    QSet<QString> fieldNames;
    for (controls::Control* control : w->Controls()) {
      if (control == &w->Tsht) continue;
      const std::string& name = control->Name();
      SCOPED_TRACE(name);
      QAccessibleInterface* read = Read(view, name);
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->state().disabled, !control->Enabled());

      if (auto* button = dynamic_cast<controls::Button*>(control)) {
        EXPECT_EQ(read->role(), QAccessible::Button);
        EXPECT_EQ(NameOf(read), WithoutAccessKey(button->Caption()));
      } else if (auto* box = dynamic_cast<controls::CheckBox*>(control)) {
        EXPECT_EQ(read->role(), QAccessible::CheckBox);
        EXPECT_EQ(NameOf(read), Q(box->Caption()));
        EXPECT_EQ(read->state().checked, box->Checked());
      } else if (auto* group = dynamic_cast<controls::RadioGroup*>(control)) {
        const auto radios = view.findChild<QWidget*>(Q(name))->findChildren<QRadioButton*>();
        ASSERT_EQ(radios.size(), static_cast<qsizetype>(group->Items().size()));
        for (int i = 0; i < radios.size(); ++i) {
          QAccessibleInterface* item = QAccessible::queryAccessibleInterface(radios[i]);
          EXPECT_EQ(item->role(), QAccessible::RadioButton);
          EXPECT_EQ(NameOf(item), Q(group->Items()[static_cast<std::size_t>(i)]));
          EXPECT_EQ(item->state().checked, i == group->ItemIndex());
        }
      } else if (auto* captioned = dynamic_cast<controls::Captioned*>(control)) {
        EXPECT_EQ(read->role(), QAccessible::StaticText);
        EXPECT_EQ(NameOf(read), Q(captioned->Caption()));
      } else if (auto* field = dynamic_cast<controls::Edit*>(control)) {
        EXPECT_EQ(read->role(), QAccessible::EditableText);
        const QString fieldName = NameOf(read);
        EXPECT_FALSE(fieldName.isEmpty());
        EXPECT_FALSE(fieldNames.contains(fieldName)) << fieldName.toStdString();
        fieldNames.insert(fieldName);
        const auto& spelt = wordFieldNames.at(language.index);
        if (const auto it = spelt.find(name); it != spelt.end()) {
          EXPECT_EQ(fieldName, it->second);
        }
        // Its value through the text interface.
        EXPECT_EQ(read->text(QAccessible::Value), Q(field->Text()));
        QAccessibleTextInterface* text = read->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, text->characterCount()), Q(field->Text()));
      } else if (auto* combo = dynamic_cast<controls::ComboBox*>(control)) {
        EXPECT_EQ(read->role(), QAccessible::ComboBox);
        EXPECT_EQ(read->text(QAccessible::Value), Q(combo->Text()));
      } else if (auto* spin = dynamic_cast<controls::SpinEdit*>(control)) {
        EXPECT_EQ(read->role(), QAccessible::SpinBox);
        EXPECT_EQ(read->text(QAccessible::Value), QString::number(spin->Value()));
      }
    }
    // Each caption is the label of the control it names.
    const std::map<std::string, std::string> labelled = {
        {"Ens0", "Label12"}, {"Ek12", "Label5"},  {"Eot0", "Label22"}, {"Cpsp", "Label34"},
        {"Clan", "Label30"}, {"Ckg2", "Label28"}, {"Sdsn", "Label29"}, {"Pcdn", "Label33"}};
    for (const auto& [control, label] : labelled) {
      const auto* caption = dynamic_cast<controls::Label*>(w->FindControl(label));
      EXPECT_EQ(LabelsOf(Read(view, control)), QStringList{Q(caption->Caption())}) << control;
    }
    // The spin box is read by its label.
    EXPECT_EQ(NameOf(Read(view, "Sdsn")), Q(w->Label29.Caption()));
  }
}

TEST(Accessibility, CaptionsThatTheRunChangesAreReadAsShown) {
  kb::testing::RunStory s;
  MainWindowView view(*s);
  view.show();
  // What a screen reader reads from the message panel each time its text changes.
  // (The name-changed event itself goes nowhere under the offscreen platform, which
  // has no accessibility bridge.)
  std::vector<std::string> read;
  s->Pmsg.Observe([&read, &view](const controls::Control&, controls::Property p) {
    if (p == controls::Property::Caption) read.push_back(NameOf(Read(view, "Pmsg")).toStdString());
  });

  s.RunToIdle();
  EXPECT_EQ(NameOf(Read(view, "Bprg")), QString("PROGRAM"));
  s->RGem.Click(2);  // Modify Card
  EXPECT_EQ(NameOf(Read(view, "Bprg")), QString("MODIFY"));

  // The programmer falls silent; the restarted run stops at an init error.
  sim::Faults silent;
  silent.silent = true;
  s.programmer.SetFaults(silent);
  programmer::GoTo(*s, 100, 100);
  const std::int64_t from = s.clock.NowMs();
  s.clock.AdvanceTo(from + 20000);
  ASSERT_TRUE(s.WhenShown(s->Pmsg.Caption(), from).has_value());
  EXPECT_EQ(NameOf(Read(view, "Bprg")), QString("RESTART"));
  EXPECT_EQ(NameOf(Read(view, "Pmsg")), Q(s->Pmsg.Caption()));

  // The panel was read by every text it showed, the moment it showed it.
  std::vector<std::string> shown;
  for (const auto& entry : s.shown) shown.push_back(entry.text);
  EXPECT_EQ(read, shown);
  bool initError = false;
  for (const auto& text : shown) initError = initError || text.starts_with("Init Error:");
  EXPECT_TRUE(initError);
}

TEST(Accessibility, NothingIsAppendedToTheWindowTitle) {
  // A display name would be appended to every title by the window system; none is
  // set, so the display name stays whatever the application's name is.
  const QString name = QGuiApplication::applicationName();
  SetUpApplication();
  EXPECT_EQ(QGuiApplication::applicationName(), QString("Keyburn"));
  QGuiApplication::setApplicationName("Another name");
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QString("Another name"));
  QGuiApplication::setApplicationName(name);
}

}  // namespace
}  // namespace kb::gui
