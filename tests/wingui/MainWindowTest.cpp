// The Win32 window on the model, driven by window messages: start-up, a card
// programmed and recorded, Modify and Delete, the keyboard (access keys, Escape, Tab),
// a refused workfile name, and the one way out.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ControlRules.h"
#include "store/WorkfileFiles.h"
#include "wingui/Wide.h"
#include "wingui/WinStory.h"

namespace kb::wingui {
namespace {

using testing::WinStory;

TEST(WinMainWindow, StartsToIdleShowingTheModelsTextsAndStates) {
  WinStory s;
  EXPECT_EQ(s.Text("Bprg"), L"&PROGRAM");
  s.RunToIdle();
  s.Pump();
  EXPECT_EQ(s.Text("Ens0"), L"001X");
  EXPECT_EQ(s.Text("Eos0"), L"0000");  // the blank card read
  EXPECT_EQ(s.Text("Pcdn"), L"    0");
  EXPECT_EQ(s.Text("RGem_1"), Wide(s->RGem.Items()[1]));
  EXPECT_EQ(SendMessageW(s.Control("RGem_1"), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(s.Enabled("Bprg"));
  EXPECT_FALSE(s.Enabled("Clan"));  // until Modify All Data is ticked
  // The keyboard starts in SER_0 of the data to program.
  EXPECT_EQ(GetFocus(), s.Control("Ens0"));
  // The client area has the design size at the window's DPI.
  RECT client{};
  GetClientRect(s.view->Handle(), &client);
  EXPECT_EQ(client.right, MulDiv(638, static_cast<int>(s.view->Dpi()), 96));
  EXPECT_EQ(client.bottom, MulDiv(454, static_cast<int>(s.view->Dpi()), 96));
  // Hints are tooltips: the port box names the device its chosen port opens.
  s->Cpsp.SetItemHints({"COM1: \\\\.\\COM1", "COM2: \\\\.\\COM2"});
  s->Cpsp.SetItemIndex(1);
  EXPECT_NE(s.view->TooltipOf(s.Control("Cpsp")).find(L"COM2: \\\\.\\COM2"), std::wstring::npos);
  EXPECT_NE(s.view->TooltipOf(s.Control("Ccdf")).find(L"Newfile.kbw"), std::wstring::npos);
  // The workfile box takes no more characters than the model's MaxLength.
  COMBOBOXINFO box{};
  box.cbSize = sizeof(box);
  ASSERT_TRUE(GetComboBoxInfo(s.Control("Ccdf"), &box));
  EXPECT_EQ(SendMessageW(box.hwndItem, EM_GETLIMITTEXT, 0, 0), s->Ccdf.MaxLength());
}

TEST(WinMainWindow, ProgramsACardTypedIntoTheWordFieldsAndRecordsIt) {
  WinStory s;
  s.RunToIdle();
  // Free the digit left of the check digit marker and type 7, at the caret.
  SendMessageW(s.Control("Ens0"), EM_SETSEL, 3, 3);
  s.Type("Ens0", L"\b7");
  EXPECT_EQ(s.Text("Ens0"), L"007X");
  EXPECT_EQ(s.Text("Sdsn"), L"7");
  // A key that is no hexadecimal digit is refused with a beep and not shown.
  const int beeps = s.beeper.Count();
  s.Type("Ens0", L"z");
  EXPECT_EQ(s.Text("Ens0"), L"007X");
  EXPECT_EQ(s.beeper.Count(), beeps + 1);

  const std::int64_t idle = s.AdvanceUntilNext(600);
  s.Click("Bprg");
  s.clock.AdvanceTo(idle + 2600);
  EXPECT_EQ(s.Text("Pmsg"), L"CARD PROGRAM OK.");
  EXPECT_FALSE(s.Enabled("Bprg"));
  s.clock.AdvanceTo(idle + 4600);
  EXPECT_EQ(s.Text("Pcdn"), L"    1");
  s.AdvanceUntilNext(600);
  EXPECT_EQ(s.Text("Eos0"), L"0078");  // with its check digit
  EXPECT_TRUE(s.Enabled("Bprg"));
  store::Workfile file;
  ASSERT_TRUE(store::LoadWorkfile(s.dir.Path(), "Newfile", file));
  EXPECT_TRUE(store::FindCard(file, 0x0078, 0x0000));
}

TEST(WinMainWindow, ModifiesAndDeletesTheCardInTheProgrammer) {
  WinStory s;
  s.RunToIdle();
  std::int64_t idle = s.AdvanceUntilNext(600);
  s.Click("Bprg");
  s.clock.AdvanceTo(idle + 5500);
  s.AdvanceUntilNext(600);
  ASSERT_EQ(s.Text("Pcdn"), L"    1");

  s.Click("RGem_2");
  EXPECT_EQ(s->RGem.ItemIndex(), app::kModeModifyCard);
  EXPECT_EQ(s.Text("Bprg"), L"&MODIFY");
  idle = s.AdvanceUntilNext(600);
  s.Click("Bprg");
  s.clock.AdvanceTo(idle + 5500);
  EXPECT_TRUE(s.WhenShown("CARD MODIFY OK.", idle).has_value());

  // DELETE with the card's transport code (Key2's words, as programmed).
  s.Click("RGem_1");
  s.AdvanceUntilNext(600);
  s->Eot0.SetText(s->Ek22.Text());
  s->Eot1.SetText(s->Ek23.Text());
  idle = s.AdvanceUntilNext(600);
  s.Click("Bdel");
  s.clock.AdvanceTo(idle + 2500);
  EXPECT_EQ(s.Text("Pmsg"), L"CARD DELETE OK.");
  s.clock.Advance(3000);
  EXPECT_EQ(s.Text("Eos0"), L"0000");
}

TEST(WinMainWindow, AccessKeysPressEnabledButtonsOnlyAndNeverType) {
  WinStory s;
  s.RunToIdle();
  SendMessageW(s.Control("Enu0"), EM_SETSEL, 4, 4);
  const std::wstring user = s.Text("Enu0");
  // FIRST is disabled in Manual Entry: Alt+F neither pages nor types an F.
  ASSERT_FALSE(s->Bfst.Enabled());
  s.AltKey("Enu0", L'F');
  EXPECT_EQ(s.Text("Enu0"), user);
  EXPECT_EQ(s->Run.PendingRequest, programmer::Request::None);
  // Alt+P presses PROGRAM: the run takes the request.
  s.AltKey("Ens0", L'P');
  EXPECT_EQ(s->Run.PendingRequest, programmer::Request::Program);
}

// The number box's keys reach the model: PageDown steps SER_0 down by ten.
TEST(WinMainWindow, TheNumberBoxsPageKeysStepByTen) {
  WinStory s;
  s.RunToIdle();
  s->Sdsn.SetEnabled(true);
  s->Sdsn.SetValue(533);
  s.Key("Sdsn", VK_NEXT);
  EXPECT_EQ(s->Sdsn.Value(), 523);
  EXPECT_EQ(s.Text("Sdsn"), L"523");
  s.Key("Sdsn", VK_PRIOR);
  EXPECT_EQ(s.Text("Sdsn"), L"533");
}

TEST(WinMainWindow, TabWalksTheTabStopsInTheModelsOrder) {
  WinStory s;
  s.RunToIdle();
  s.Pump();
  std::vector<std::string> visited;
  // From SER_0, which is no tab stop, to the first stop; from there round once.
  SendMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
  HWND start = GetFocus();
  for (int i = 0; i < 40; ++i) {
    HWND focus = GetFocus();
    SendMessageW(focus, WM_KEYDOWN, VK_TAB, 1);
    focus = GetFocus();
    for (controls::Control* control : s->Controls())
      if (s.view->ControlHandle(control->Name()) == focus) visited.push_back(control->Name());
    if (focus == start) break;
  }
  // Every stop is an enabled tab stop of the model, each once, and the walk comes back.
  ASSERT_FALSE(visited.empty());
  EXPECT_EQ(GetFocus(), start);
  for (const std::string& name : visited) {
    const controls::Control* control = s->FindControl(name);
    EXPECT_TRUE(control->TabStop() && control->Enabled()) << name;
  }
}

TEST(WinMainWindow, ARefusedWorkfileNameIsNamedInThePanelAndNothingIsWritten) {
  WinStory s;
  s.RunToIdle();
  s.Click("RGem_0");  // the workfile box takes typing in Input from File
  HWND box = s.Control("Ccdf");
  SetWindowTextW(box, L"../outside");
  SendMessageW(GetParent(box), WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(box)), CBN_EDITCHANGE),
               reinterpret_cast<LPARAM>(box));
  ASSERT_TRUE(s.Enabled("Bopn"));
  s.Click("Bopn");
  EXPECT_EQ(s.Text("Pmsg"), L"NAME NOT ALLOWED");
  EXPECT_EQ(s->Workfile.OpenName, "Newfile");
  EXPECT_FALSE(std::filesystem::exists(s.dir.Path().parent_path() / "outside.kbw"));
}

// EXIT, Escape, the window manager's close and the end of the session all leave through
// the model's one exit. The session's end waits for it (the answer is FALSE), unless
// the end is critical.
TEST(WinMainWindow, ExitEscapeCloseAndTheSessionsEndLeaveThroughTheModel) {
  for (const char* way :
       {"EXIT", "Escape", "close", "session end", "critical session end", "forced session end"}) {
    WinStory s;
    s.RunToIdle();
    const std::string way_ = way;
    if (way_ == "EXIT") s.Click("Bext");
    if (way_ == "Escape") s.Key("Ens0", VK_ESCAPE);
    if (way_ == "close") SendMessageW(s.view->Handle(), WM_CLOSE, 0, 0);
    if (way_ == "session end") {
      EXPECT_EQ(SendMessageW(s.view->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
    }
    if (way_ == "critical session end") {
      EXPECT_EQ(SendMessageW(s.view->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_CRITICAL), TRUE);
      SendMessageW(s.view->Handle(), WM_ENDSESSION, TRUE, ENDSESSION_CRITICAL);
    }
    if (way_ == "forced session end") {
      // Unasked: what the leave saves at once is on disk before the message returns.
      SendMessageW(s.view->Handle(), WM_ENDSESSION, TRUE, 0);
      EXPECT_TRUE(std::filesystem::exists(s.dir.Path() / "Settings.txt"));
    }
    // The window is still there: only the model ends the program.
    EXPECT_TRUE(IsWindow(s.view->Handle())) << way;
    s.clock.Advance(10000);
    EXPECT_TRUE(s.terminated) << way;
    EXPECT_TRUE(std::filesystem::exists(s.dir.Path() / "Settings.txt")) << way;
  }
}

TEST(WinMainWindow, EscapeClosesAnOpenListFirst) {
  WinStory s;
  s.RunToIdle();
  s.AltKey("Ens0", L'M');
  HWND box = s.Control("Clan");
  SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_NE(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0), 0);
  SendMessageW(box, WM_KEYDOWN, VK_ESCAPE, 1);
  s.clock.Advance(10000);
  EXPECT_FALSE(s.terminated);
}

}  // namespace
}  // namespace kb::wingui
