#include "wingui/Subclass.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace kb::wingui {
namespace {

struct Layer {
  SubclassProc procedure;
  UINT_PTR id;
  DWORD_PTR data;
  bool removed;
};

struct Chain {
  WNDPROC own = nullptr;      // the window's procedure before the chain
  std::vector<Layer> layers;  // the oldest first
  // The layers below the one handling a message now: where CallNextProc goes on.
  std::size_t below = 0;
  int depth = 0;         // messages of the window being handled now, one inside another
  bool removed = false;  // a layer was taken out while a message was being handled
};

LRESULT CALLBACK ChainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

Chain* ChainOf(HWND window) {
  return reinterpret_cast<Chain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

bool RunsChain(HWND window) {
  return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == &ChainProc;
}

// Calls the newest layer among the first `below` that is still in the chain, or the
// window's own procedure when none is. A layer may send the window another message,
// which starts at the top again: where CallNextProc goes on is restored afterwards.
LRESULT Enter(Chain& chain, std::size_t below, HWND window, UINT message, WPARAM wParam,
              LPARAM lParam) {
  while (below > 0 && chain.layers[below - 1].removed) --below;
  const std::size_t saved = chain.below;
  ++chain.depth;
  LRESULT result = 0;
  if (below == 0) {
    chain.below = 0;
    result = CallWindowProcW(chain.own, window, message, wParam, lParam);
  } else {
    // A copy: a layer added meanwhile may move the others.
    const Layer layer = chain.layers[below - 1];
    chain.below = below - 1;
    result = layer.procedure(window, message, wParam, lParam, layer.id, layer.data);
  }
  --chain.depth;
  chain.below = saved;
  return result;
}

// Once no message of the window is being handled: the layers taken out go, and with
// the last of them (or the window's end) the chain, the window's own procedure back in
// place where nothing was put in front of the chain.
void Tidy(HWND window, Chain* chain, bool windowEnds) {
  if (chain->depth > 0) return;
  chain->removed = false;
  std::erase_if(chain->layers, [](const Layer& layer) { return layer.removed; });
  if (!chain->layers.empty() && !windowEnds) return;
  if (RunsChain(window)) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain->own));
  } else if (!windowEnds) {
    return;  // another procedure in front still passes messages on to the chain
  }
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  delete chain;
}

LRESULT CALLBACK ChainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Chain* chain = ChainOf(window);
  if (chain == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  const LRESULT result = Enter(*chain, chain->layers.size(), window, message, wParam, lParam);
  if (message == WM_NCDESTROY || chain->removed) Tidy(window, chain, message == WM_NCDESTROY);
  return result;
}

}  // namespace

bool AddSubclass(HWND window, SubclassProc procedure, UINT_PTR id, DWORD_PTR data) {
  Chain* chain = ChainOf(window);
  if (chain == nullptr) {
    auto made = std::make_unique<Chain>();
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made.get()));
    made->own = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChainProc)));
    if (made->own == nullptr) {
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      return false;
    }
    chain = made.release();
  } else if (!RunsChain(window)) {
    return false;  // the user data is someone else's
  }
  for (Layer& layer : chain->layers) {
    if (layer.procedure == procedure && layer.id == id && !layer.removed) {
      layer.data = data;
      return true;
    }
  }
  chain->layers.push_back({procedure, id, data, false});
  return true;
}

void RemoveSubclass(HWND window, SubclassProc procedure, UINT_PTR id) {
  Chain* chain = ChainOf(window);
  if (chain == nullptr) return;
  for (Layer& layer : chain->layers)
    if (layer.procedure == procedure && layer.id == id) layer.removed = true;
  chain->removed = true;
  Tidy(window, chain, false);
}

LRESULT CallNextProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Chain* chain = ChainOf(window);
  if (chain == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return Enter(*chain, chain->below, window, message, wParam, lParam);
}

}  // namespace kb::wingui
