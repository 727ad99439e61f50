// Every text the window can show, in every language, fits its control with the
// fonts the window uses: measured with the font metrics and the style's text areas,
// so that a new or longer text that does not fit fails here. The window keeps its
// design size, every control its design place and height; a control may only have
// grown to the right, onto no other control and not past the window's edge.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <string>
#include <vector>

#include "gui/MainWindowView.h"
#include "gui/WidgetStyle.h"
#include "gui/WindowLanguages.h"
#include "gui/WindowMirror.h"
#include "programmer/SerialLink.h"
#include "store/window/WorkfileControls.h"
#include "support/TestWindow.h"
#include "support/TextFitWindow.h"
#include "texts/BatchTexts.h"
#include "texts/FixedTexts.h"
#include "texts/LineTexts.h"
#include "texts/Notices.h"
#include "texts/OptionFileTexts.h"
#include "texts/PortMapTexts.h"
#include "texts/RunStatusTexts.h"
#include "texts/StorageNotices.h"

namespace kb::gui {
namespace {

using testing::kWindowLanguages;

// One text and the room its widget gives it, in pixels.
struct TextRoom {
  QString text;
  int needed;
  int room;
};

int MnemonicWidth(const QWidget& widget, const QString& text) {
  return widget.fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

QRect ButtonTextArea(const QAbstractButton& button, QStyle::SubElement area) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  return button.style()->subElementRect(area, &option, &button);
}

// Every text a widget shows with the room it has for it; none for a widget that
// shows no text of ours (word fields, the spin box, the workfile box).
std::vector<TextRoom> TextsOf(const QWidget& widget) {
  if (const auto* box = qobject_cast<const QCheckBox*>(&widget)) {
    const QRect area = ButtonTextArea(*box, QStyle::SE_CheckBoxContents);
    return {{box->text(), MnemonicWidth(*box, box->text()), area.width()}};
  }
  if (const auto* radio = qobject_cast<const QRadioButton*>(&widget)) {
    const QRect area = ButtonTextArea(*radio, QStyle::SE_RadioButtonContents);
    // The item's own area, as far as its group box shows it.
    const int clipped = radio->parentWidget()->contentsRect().right() - radio->geometry().right();
    return {
        {radio->text(), MnemonicWidth(*radio, radio->text()), area.width() + std::min(0, clipped)}};
  }
  if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
    const QRect area = ButtonTextArea(*button, QStyle::SE_PushButtonContents);
    return {{button->text(), MnemonicWidth(*button, button->text()), area.width()}};
  }
  if (const auto* box = qobject_cast<const QComboBox*>(&widget);
      box != nullptr && !box->isEditable()) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    std::vector<TextRoom> items;
    for (int i = 0; i < box->count(); ++i)
      items.push_back({box->itemText(i), box->fontMetrics().horizontalAdvance(box->itemText(i)),
                       field.width()});
    return items;
  }
  if (const auto* panel = qobject_cast<const QLabel*>(&widget);
      panel != nullptr && panel->frameWidth() > 0)
    return {{panel->text(), panel->fontMetrics().horizontalAdvance(panel->text()),
             panel->contentsRect().width()}};
  return {};
}

QRect DesignRect(const controls::Control& control) {
  const auto& b = control.Bounds();
  return {b.left, b.top, b.width, b.height};
}

void ExpectTextsFit(const QWidget& widget, const std::string& where) {
  for (const TextRoom& t : TextsOf(widget))
    EXPECT_LE(t.needed, t.room) << where << " " << widget.objectName().toStdString() << ": \""
                                << t.text.toStdString() << "\"";
  for (const QRadioButton* radio : widget.findChildren<QRadioButton*>())
    ExpectTextsFit(*radio, where);
}

TEST(TextFit, EveryControlShowsItsWholeTextInEveryLanguage) {
  for (const auto& language : kWindowLanguages) {
    kb::testing::TestWindow w;
    testing::ChooseLanguage(*w, language.index);
    MainWindowView view(*w);
    view.show();
    ASSERT_EQ(view.size(), QSize(638, 454));
    for (const int role : {0, 1, 2}) {  // PROGRAM, MODIFY, RESTART
      w->Bprg.SetTag(role);
      w->Bprg.SetCaption(std::string(texts::ProgramButtonCaption(role)));
      ExpectTextsFit(*view.findChild<QWidget*>("Bprg"), language.code);
    }

    std::vector<std::pair<controls::Control*, QWidget*>> shown;
    for (controls::Control* control : w->Controls()) {
      auto* widget = view.findChild<QWidget*>(QString::fromStdString(control->Name()));
      if (widget == nullptr) continue;  // the timer
      shown.emplace_back(control, widget);
      ExpectTextsFit(*widget, language.code);
      // Its design place and height; wider only where the text needs it.
      const QRect design = DesignRect(*control);
      const QRect now = widget->geometry();
      EXPECT_EQ(now.topLeft(), design.topLeft()) << control->Name();
      EXPECT_TRUE(view.rect().contains(now)) << control->Name();
      if (!design.isEmpty()) {
        EXPECT_EQ(now.height(), design.height()) << control->Name();
        EXPECT_GE(now.width(), design.width()) << control->Name();
      }
    }
    // Key1's and Key2's boxes are drawn alike, whatever their lists hold.
    for (const char* pair : {"Cmc", "Ckg"})
      EXPECT_EQ(view.findChild<QWidget*>(QString(pair) + "1")->font(),
                view.findChild<QWidget*>(QString(pair) + "2")->font())
          << language.code << " " << pair;
    // Nothing runs onto another control unless the design itself put them over each
    // other (labels are sized by their texts, so they never may). A shared edge
    // column or row, as the design's neighbours have, does not count.
    for (std::size_t i = 0; i < shown.size(); ++i) {
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        const auto& [a, aw] = shown[i];
        const auto& [b, bw] = shown[j];
        const QRect common = aw->geometry() & bw->geometry();
        if (common.width() <= 1 || common.height() <= 1) continue;
        EXPECT_TRUE(DesignRect(*a).intersects(DesignRect(*b)))
            << language.code << ": " << a->Name() << " runs onto " << b->Name();
      }
    }
  }
}

// The window is fitted once as it is built, and then only the control whose text or
// font changes: a language chosen while the window is open must leave every control
// where, as wide and in the face it would have in a window opened in that language.
TEST(TextFit, ALanguageChosenInTheOpenWindowFitsAsAtTheStart) {
  for (const auto& language : kWindowLanguages) {
    kb::testing::TestWindow opened;
    testing::ChooseLanguage(*opened, language.index);
    MainWindowView fresh(*opened);
    fresh.show();
    kb::testing::TestWindow changed;
    testing::ChooseLanguage(*changed, (language.index + 1) % 3);
    MainWindowView view(*changed);
    view.show();
    testing::ChooseLanguage(*changed, language.index);
    for (const controls::Control* control : changed->Controls()) {
      const QString name = QString::fromStdString(control->Name());
      const auto* widget = fresh.findChild<QWidget*>(name);
      if (widget == nullptr) continue;  // the timer
      const auto* same = view.findChild<QWidget*>(name);
      EXPECT_EQ(same->geometry(), widget->geometry()) << language.code << " " << control->Name();
      EXPECT_EQ(same->font().family(), widget->font().family())
          << language.code << " " << control->Name();
    }
  }
}

// The view shows what the model's text fit answers: each control at its place, in its
// face, and again after a caption changes.
TEST(TextFit, TheViewPlacesEveryControlAsTheModelsFitAnswers) {
  kb::testing::TextFitWindow model;
  QWidget host;
  host.setFixedSize(model.Bounds().width, model.Bounds().height);
  WindowMirror mirror(model, host);
  host.show();
  mirror.FitTexts();
  auto expectShown = [&mirror](const std::vector<controls::FittedControl>& expected,
                               const char* when) {
    for (const controls::FittedControl& one : expected) {
      const QWidget* widget = mirror.WidgetOf(*one.control);
      const auto& p = one.place;
      EXPECT_EQ(widget->geometry(), QRect(p.left, p.top, p.width, p.height))
          << when << " " << one.control->Name();
      EXPECT_EQ(widget->font(), ToQFont(one.face)) << when << " " << one.control->Name();
    }
  };
  expectShown(model.Expected(), "at the start");
  EXPECT_EQ(mirror.WidgetOf(model.tooLong)->font().family(), kNarrowSansFamily);
  model.tooLong.SetCaption("OK");
  expectShown({{&model.tooLong, {10, 10, 60, 24}, model.tooLong.GetFont()}}, "made short");
  // A new colour keeps the face the fit chose.
  model.first.SetColor(controls::Color::Window);
  expectShown({model.Expected()[1]}, "in another colour");
}

// Every text the message panel can show: the run status texts, the notices, the
// messages of the serial link, the run's error codes, the workfile and storage messages
// and the port map's.
std::vector<std::string> MessageTexts(texts::Language language) {
  std::vector<std::string> all;
  for (int number = 0; number < 100; ++number)
    if (const auto text = texts::RunStatusText(number, language); !text.empty())
      all.emplace_back(text);
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (const auto text = texts::NoticeText(static_cast<texts::Notice>(letter), language);
        !text.empty())
      all.emplace_back(text);
  namespace m = programmer::link_message;
  for (const char* text : {m::kCreateFile, m::kGetCommState, m::kSetCommState, m::kSetCommTimeouts,
                           m::kReadFile, m::kWriteFile, m::kGetCommModemStatus})
    all.emplace_back(text);
  // Codes are right-aligned in five characters; five digits are the widest.
  for (const char* prefix : {"Init Error:", "Program Run Error:", "Card program error:"})
    all.push_back(std::string(prefix) + "88888");
  // What keeps a batch's records whole: the widest counts and serial numbers.
  for (const texts::BatchText text :
       {texts::BatchText::JournalNotSaved, texts::BatchText::ExitLosesJournal,
        texts::BatchText::JournalDamaged, texts::BatchText::UnfinishedCard,
        texts::BatchText::UnsavedCardKept})
    for (const int count : {1, 88})
      all.push_back(texts::BatchTextIn(text, language, count, "DDDD DDDD"));
  for (const texts::StopCause cause :
       {texts::StopCause::ActionFailed, texts::StopCause::VerifyMismatch,
        texts::StopCause::SerialRecorded, texts::StopCause::NoSerialAbove,
        texts::StopCause::NoRegistry, texts::StopCause::ChangeSer0, texts::StopCause::WorkfileFull})
    all.push_back(texts::StopPanelText(cause, language));
  // A line's registry: away, and a serial held by a station with the longest name shown.
  all.push_back(texts::LineTextIn(texts::LineText::NoRegistry, language));
  all.push_back(
      texts::LineTextIn(texts::LineText::ReservedElsewhere, language, "WWWWWWWWWWWWWWWWWWWW"));
  all.emplace_back("Restart program");
  all.emplace_back(store::kAccessErrorText);
  // The storage messages (the last of them is FileNotWritten), a count in the singular
  // and with three digits.
  for (int notice = 0; notice <= static_cast<int>(texts::StorageNotice::FileNotWritten); ++notice)
    for (const int count : {1, 888})
      all.push_back(
          texts::StorageNoticeText(static_cast<texts::StorageNotice>(notice), language, count));
  // A port map is at most 64 KiB, so at most five digits of ignored lines.
  for (const std::size_t lines : {std::size_t{1}, std::size_t{88888}})
    all.push_back(texts::PortMapIgnoredText(language, lines));
  all.push_back(texts::PortMapUnreadableText(language));
  using texts::OptionFileNotice;
  for (const OptionFileNotice notice :
       {OptionFileNotice::StartFileBackupUsed, OptionFileNotice::StartFileDefaultsUsed,
        OptionFileNotice::StationFileNotRead, OptionFileNotice::StationFileChecked,
        OptionFileNotice::StationFileKept})
    all.push_back(texts::OptionFileNoticeText(notice, language));
  all.push_back(
      texts::OptionFileNoticeText(OptionFileNotice::StartFileChecked, language, "HcsStart.bak"));
  return all;
}

TEST(TextFit, TheMessagePanelShowsEveryMessageWhole) {
  kb::testing::TestWindow w;
  MainWindowView view(*w);
  view.show();
  auto* panel = view.findChild<QLabel*>("Pmsg");
  for (const auto& language : kWindowLanguages) {
    testing::ChooseLanguage(*w, language.index);
    for (const std::string& text : MessageTexts(texts::LanguageFromIndex(language.index))) {
      w->Pmsg.SetCaption(text);
      ExpectTextsFit(*panel, language.code);
      EXPECT_TRUE(view.rect().contains(panel->geometry())) << text;
    }
  }
}

}  // namespace
}  // namespace kb::gui
