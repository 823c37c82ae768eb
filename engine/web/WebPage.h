#pragma once
// The browser build's ties to its page (app/web/shell.html), which does what must happen in
// JavaScript: it mounts the saved-progress folder on the browser's storage and reads it before
// main() runs, takes the tab lock, sizes the canvas, and turns the back gesture into presses.
// Main thread only; only in the browser build.
#include <string>

namespace engine::web {

/// Calls `frame(arg)` once a browser frame (requestAnimationFrame) from now on and returns at
/// once; main() then returns and the page keeps the program alive.
void runEveryFrame(void (*frame)(void*), void* arg);
/// No more frame calls.
void stopFrames();

/// The page's viewport in CSS pixels.
void viewportSize(int& width, int& height);
/// The back gesture or button presses since the last call.
int takeBackPresses();

/// Goes back in the browser's history past the page (the back key on the start screen); where
/// the page is the tab's first, nothing happens and the game plays on.
void leavePage();

/// The folder the page keeps in the browser's storage (IndexedDB), read before main().
constexpr const char* kSavesDir = "/saves";
/// Writes the saves folder to the browser's storage. Asynchronous: the page takes a copy of the
/// files now and stores it in one transaction, so the storage holds either the folder as it was
/// before or as it is now; a call while one is under way makes one more after it.
void syncSaves();

/// Whether this tab holds the game's lock: a second tab of the game does not (the data-folder
/// lock of the browser build, TabLock.cpp, asks it).
bool holdsTabLock();

/// Tells the page that the run is over, with its exit code and summary line (tests wait on it),
/// and shows `message` over the canvas when it is not empty.
void reportExit(int code, const std::string& summary, const std::string& message);

}  // namespace engine::web
