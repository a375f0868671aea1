// A Toolkit for tests of the shell: the dialog answers from a script, and every call is logged.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/toolkit.h"

namespace csv2kvn {

// A toolkit whose dialog answers from a script. It fires two ticks while each modal dialog or
// box is open, and one tick at a time in the run loop until Quit is asked for.
class FakeToolkit : public Toolkit {
 public:
  std::optional<std::string> dialog_answer;
  bool window_ok = true;
  bool timer_ok = true;

  std::vector<std::string> events;
  std::optional<WindowProperties> window;
  std::vector<WindowBounds> moves;
  std::optional<OpenDialogRequest> request;
  std::vector<std::string> box_captions;
  std::vector<std::string> box_texts;
  std::vector<std::string> start_failures;  // "program: reason"

  void SetApplicationTitle(std::string_view title) override {
    events.push_back("title " + std::string(title));
  }
  bool CreateWindow(const WindowProperties& properties, std::string* reason) override {
    events.push_back("window");
    window = properties;
    if (!window_ok) *reason = "no display";
    return window_ok;
  }
  void SetWindowBounds(const WindowBounds& bounds) override {
    events.push_back("move");
    moves.push_back(bounds);
  }
  bool StartTimer(int interval_ms, std::function<void()> on_tick) override {
    events.push_back("timer " + std::to_string(interval_ms));
    tick_ = std::move(on_tick);
    return timer_ok;
  }
  std::optional<Path> RunOpenDialog(const OpenDialogRequest& dialog) override {
    events.push_back("dialog");
    request = dialog;
    Tick(2);
    if (!dialog_answer) return std::nullopt;
    return Path(*dialog_answer);
  }
  void ShowFailureBox(std::string_view caption, std::string_view text) override {
    events.push_back("box");
    box_captions.emplace_back(caption);
    box_texts.emplace_back(text);
    Tick(2);
  }
  void ShowWindow() override { events.push_back("show"); }
  int RunLoop() override {
    events.push_back("loop");
    for (int ticks = 0; ticks < 5 && !quit_code_; ++ticks) Tick(1);
    return quit_code_.value_or(-1);
  }
  void Quit(int code) override {
    events.push_back("quit " + std::to_string(code));
    quit_code_ = code;
  }
  void ReportStartFailure(std::string_view program_name, std::string_view reason) override {
    events.push_back("start failure");
    start_failures.push_back(std::string(program_name) + ": " + std::string(reason));
  }

 private:
  // No tick comes before the timer is armed (a box at start-up).
  void Tick(int count) {
    for (int i = 0; i < count && tick_; ++i) {
      events.push_back("tick");
      tick_();
    }
  }

  std::function<void()> tick_;
  std::optional<int> quit_code_;
};

}  // namespace csv2kvn
