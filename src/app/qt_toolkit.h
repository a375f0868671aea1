// The Qt 6 Widgets backend of the shell's Toolkit, for Linux.
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <string_view>

#include "app/toolkit.h"

class QApplication;
class QTimer;
class QWidget;

namespace csv2kvn {

/// Code page 932 text as Unicode, for display only; a byte that is not code page 932 shows as
/// U+FFFD.
QString Cp932ToQString(std::string_view text);

/// The toolkit over Qt Widgets. Creates the QApplication in CreateWindow when there is none yet
/// (a test makes its own first). The window is never mapped: on Linux nothing needs hiding, so
/// the off-screen place is only recorded.
class QtToolkit : public Toolkit {
 public:
  /// `argc` and `argv` go to the QApplication; `program_file` is the program file's path that
  /// the shell works from (the running program's own by default).
  QtToolkit(int& argc, char** argv, std::string program_file);
  QtToolkit(int& argc, char** argv);
  ~QtToolkit() override;
  QtToolkit(const QtToolkit&) = delete;
  QtToolkit& operator=(const QtToolkit&) = delete;

  std::string ProgramFilePath() override;
  void SetApplicationTitle(std::string_view title) override;
  bool CreateWindow(const WindowProperties& properties, std::string* reason) override;
  void SetWindowBounds(const WindowBounds& bounds) override;
  bool StartTimer(int interval_ms, std::function<void()> on_tick) override;
  std::optional<std::string> RunOpenDialog(const OpenDialogRequest& request) override;
  void ShowFailureBox(std::string_view caption, std::string_view text) override;
  void ShowWindow() override;
  int RunLoop() override;
  void Quit(int code) override;

  /// The main window and Timer1's timer once created, for tests.
  QWidget* window() const { return window_.get(); }
  QTimer* timer() const { return timer_.get(); }

 private:
  int& argc_;
  char** argv_;
  std::string program_file_;
  QString title_;
  // Declared first, so it goes last.
  std::unique_ptr<QApplication> application_;
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<QTimer> timer_;
};

}  // namespace csv2kvn
