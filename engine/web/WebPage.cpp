#include "engine/web/WebPage.h"

#include <emscripten.h>

namespace {

// The page's side of each call lives in shell.html (Module.snakehide); these only reach it.
// EM_JS, not EM_ASM: a comma in EM_ASM's JavaScript would split the macro's arguments.
EM_JS(void, sh_viewport, (int* w, int* h), {
    HEAP32[w >> 2] = Math.floor(window.innerWidth);
    HEAP32[h >> 2] = Math.floor(window.innerHeight);
});
EM_JS(int, sh_take_back_presses, (), { return Module.snakehide.takeBackPresses(); });
EM_JS(void, sh_sync_saves, (), { Module.snakehide.syncSaves(); });
EM_JS(void, sh_leave_page, (), { Module.snakehide.leavePage(); });
EM_JS(int, sh_holds_tab_lock, (), { return Module.snakehide.holdsTabLock ? 1 : 0; });
EM_JS(void, sh_report_exit, (int code, const char* summary, const char* message),
      { Module.snakehide.reportExit(code, UTF8ToString(summary), UTF8ToString(message)); });

}  // namespace

namespace engine::web {

void runEveryFrame(void (*frame)(void*), void* arg) {
    // 0 frames a second: the browser's own pace (requestAnimationFrame); false: return now.
    emscripten_set_main_loop_arg(frame, arg, 0, false);
}

void stopFrames() { emscripten_cancel_main_loop(); }

void viewportSize(int& width, int& height) { sh_viewport(&width, &height); }

int takeBackPresses() { return sh_take_back_presses(); }

void syncSaves() { sh_sync_saves(); }

void leavePage() { sh_leave_page(); }

bool holdsTabLock() { return sh_holds_tab_lock() != 0; }

void reportExit(int code, const std::string& summary, const std::string& message) {
    sh_report_exit(code, summary.c_str(), message.c_str());
}

}  // namespace engine::web
