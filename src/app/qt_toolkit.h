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

/// Code page 932 text as Unicode, for display only (Cp932ToUtf8's policy for bad bytes).
QString Cp932ToQString(std::string_view text);

/// Whether a Qt platform that shows no window to anyone (offscreen, minimal) may run the program.
/// The program itself refuses one, which would wait for ever on a dialog nobody sees; the Qt tests
/// drive their widgets on one.
enum class HiddenPlatform { kRefused, kAllowed };

/// Creates the application object of the program `name`, with Qt's own texts in the user's
/// language. Qt gets `argv0` as its only argument, so that no option of the command line
/// (-platform, -reverse, ...) changes how the program shows. Returns null when no display is
/// set, or when the platform that QT_QPA_PLATFORM chose (perhaps as the fallback of a list)
/// shows nothing and `hidden` refuses it; `reason` then says why, and what Qt said while starting
/// is dropped. A display that is set but cannot be reached ends the process with one line of
/// the program's own on stderr and exit code 1.
std::unique_ptr<QApplication> StartQtApplication(char* argv0, const std::string& name,
                                                 std::string* reason, HiddenPlatform hidden);

/// The toolkit over Qt Widgets, once the QApplication exists. The window is never mapped: on
/// Linux nothing needs hiding, so the off-screen place is only recorded.
class QtToolkit : public Toolkit {
 public:
  QtToolkit();
  ~QtToolkit() override;
  QtToolkit(const QtToolkit&) = delete;
  QtToolkit& operator=(const QtToolkit&) = delete;

  void SetApplicationTitle(std::string_view title) override;
  bool CreateWindow(const WindowProperties& properties, std::string* reason) override;
  void SetWindowBounds(const WindowBounds& bounds) override;
  bool StartTimer(int interval_ms, std::function<void()> on_tick) override;
  std::optional<Path> RunOpenDialog(const OpenDialogRequest& request) override;
  void ShowFailureBox(std::string_view caption, std::string_view text) override;
  void ShowWindow() override;
  int RunLoop() override;
  void Quit(int code) override;
  void ReportStartFailure(std::string_view program_name, std::string_view reason) override;

  /// The main window and Timer1's timer once created, for tests.
  QWidget* window() const { return window_.get(); }
  QTimer* timer() const { return timer_.get(); }

 private:
  QString title_;
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<QTimer> timer_;
};

}  // namespace csv2kvn
