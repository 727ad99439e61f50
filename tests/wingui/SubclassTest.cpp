// The subclass chain: the procedure added last sees a message first and passes it on
// to the one before it, down to the window's own; a message sent from inside a
// procedure starts at the top again and leaves the chain where it was; a procedure
// taken out while it handles a message finishes it; the window's own procedure is
// back once the last one is out, and a window whose user data is someone else's is
// left alone.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "wingui/Subclass.h"

namespace kb::wingui {
namespace {

constexpr UINT kPing = WM_APP + 1;   // each procedure says its name and passes it on
constexpr UINT kEcho = WM_APP + 2;   // the newest sends kPing first, then passes it on
constexpr UINT kLeave = WM_APP + 3;  // the newest takes itself out, then passes it on

std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

LRESULT CALLBACK OwnProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= kPing && message <= kLeave) {
    Heard().push_back("own");
    return 7;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK Layer(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                       DWORD_PTR data) {
  const std::string name = "layer" + std::to_string(id) + ":" + std::to_string(data);
  if (message == WM_NCDESTROY) Heard().push_back(name + " ends");
  if (message < kPing || message > kLeave) return CallNextProc(window, message, wParam, lParam);
  Heard().push_back(name);
  if (message == kEcho && id == 2) SendMessageW(window, kPing, 0, 0);
  if (message == kLeave && id == 2) RemoveSubclass(window, &Layer, id);
  return CallNextProc(window, message, wParam, lParam) + 1;
}

class SubclassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &OwnProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"KeyburnSubclassTest";
    RegisterClassW(&windowClass);
    window_ = CreateWindowExW(0, L"KeyburnSubclassTest", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    Heard().clear();
  }
  void TearDown() override {
    if (IsWindow(window_) != FALSE) DestroyWindow(window_);
  }

  std::vector<std::string> Send(UINT message, LRESULT expected) {
    Heard().clear();
    EXPECT_EQ(SendMessageW(window_, message, 0, 0), expected);
    return Heard();
  }

  HWND window_ = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(SubclassTest, TheNewestHearsFirstAndEachPassesOnToTheOneBefore) {
  ASSERT_TRUE(AddSubclass(window_, &Layer, 1, 10));
  ASSERT_TRUE(AddSubclass(window_, &Layer, 2, 20));
  // Added again with its id: the same place in the chain, the new data.
  ASSERT_TRUE(AddSubclass(window_, &Layer, 1, 11));
  EXPECT_EQ(Send(kPing, 9), (Calls{"layer2:20", "layer1:11", "own"}));
  // A message sent from inside the newest starts at the top, and the newest's own
  // message goes on to the next afterwards, not to itself.
  EXPECT_EQ(Send(kEcho, 9),
            (Calls{"layer2:20", "layer2:20", "layer1:11", "own", "layer1:11", "own"}));
}

TEST_F(SubclassTest, AProcedureTakenOutFinishesItsMessageAndHearsNoMore) {
  const auto own = GetWindowLongPtrW(window_, GWLP_WNDPROC);
  ASSERT_TRUE(AddSubclass(window_, &Layer, 1, 10));
  ASSERT_TRUE(AddSubclass(window_, &Layer, 2, 20));
  EXPECT_EQ(Send(kLeave, 9), (Calls{"layer2:20", "layer1:10", "own"}));
  EXPECT_EQ(Send(kPing, 8), (Calls{"layer1:10", "own"}));
  RemoveSubclass(window_, &Layer, 1);
  EXPECT_EQ(Send(kPing, 7), (Calls{"own"}));
  // The window's own procedure is back, and its user data free again.
  EXPECT_EQ(GetWindowLongPtrW(window_, GWLP_WNDPROC), own);
  EXPECT_EQ(GetWindowLongPtrW(window_, GWLP_USERDATA), 0);
  ASSERT_TRUE(AddSubclass(window_, &Layer, 3, 30));
  EXPECT_EQ(Send(kPing, 8), (Calls{"layer3:30", "own"}));
}

TEST_F(SubclassTest, TheChainEndsWithTheWindow) {
  ASSERT_TRUE(AddSubclass(window_, &Layer, 1, 10));
  ASSERT_TRUE(AddSubclass(window_, &Layer, 2, 20));
  Heard().clear();
  DestroyWindow(window_);
  EXPECT_EQ(Heard(), (Calls{"layer2:20 ends", "layer1:10 ends"}));
}

TEST_F(SubclassTest, AWindowWhoseUserDataIsTakenIsLeftAlone) {
  SetWindowLongPtrW(window_, GWLP_USERDATA, 42);
  const auto own = GetWindowLongPtrW(window_, GWLP_WNDPROC);
  EXPECT_FALSE(AddSubclass(window_, &Layer, 1, 10));
  EXPECT_EQ(GetWindowLongPtrW(window_, GWLP_WNDPROC), own);
  EXPECT_EQ(GetWindowLongPtrW(window_, GWLP_USERDATA), 42);
  EXPECT_EQ(Send(kPing, 7), (Calls{"own"}));
}

}  // namespace
}  // namespace kb::wingui
