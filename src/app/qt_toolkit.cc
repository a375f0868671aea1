#include "app/qt_toolkit.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "app/qt_open_dialog.h"
#include "job/texts.h"
#include "platform/text.h"

namespace csv2kvn {
namespace {

// The program's name for messages on stderr before the window exists.
std::string g_program_name;

// What Qt says while the application object is made, held back: on success it goes to stderr
// as it would have, and when no platform plugin starts it is dropped for the program's own line.
QStringList* g_start_messages = nullptr;

// Qt ends the process with abort() when no platform plugin starts (a display that cannot be
// reached), after advice meant for whoever packaged it. Report that as the failure to create
// the window, in one line, with exit code 1.
void StartMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s: %s\n", g_program_name.c_str(), texts::kDisplayUnreachable.data());
    std::_Exit(1);
  }
  g_start_messages->append(message);
}

// Qt picks xcb or wayland unless told otherwise, and either needs a display. Without one it
// would abort; say so plainly instead.
bool DisplayExpected() {
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
         !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Whether the platform Qt started on shows no window to anyone.
bool PlatformShowsNothing() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

QString FromFileSystem(std::string_view bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// One filter entry as Qt spells it, "description (patterns)". The patterns are Windows ones:
// ";" separates them and "*.*" matches every name, with or without a dot.
QString NameFilter(const FilterEntry& entry) {
  QStringList patterns;
  for (const QString& pattern : Cp932ToQString(entry.pattern).split(';', Qt::SkipEmptyParts)) {
    patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern.trimmed());
  }
  return Cp932ToQString(entry.description) + " (" + patterns.join(' ') + ")";
}

}  // namespace

QString Cp932ToQString(std::string_view text) { return QString::fromStdString(Cp932ToUtf8(text)); }

std::unique_ptr<QApplication> StartQtApplication(char* argv0, const std::string& name,
                                                 std::string* reason, HiddenPlatform hidden) {
  if (!DisplayExpected()) {
    *reason = std::string(texts::kNoDisplay);
    return nullptr;
  }
  // Qt reads its options from the arguments it gets and keeps them for the application's
  // lifetime; it gets the program's name alone.
  static char fallback_name[] = "csv2kvn";
  static int qt_argc = 1;
  static char* qt_argv[] = {argv0 != nullptr ? argv0 : fallback_name, nullptr};
  g_program_name = name;
  QStringList messages;
  g_start_messages = &messages;
  const QtMessageHandler previous = qInstallMessageHandler(StartMessageHandler);
  auto application = std::make_unique<QApplication>(qt_argc, qt_argv);
  qInstallMessageHandler(previous);
  g_start_messages = nullptr;
  if (hidden == HiddenPlatform::kRefused && PlatformShowsNothing()) {
    *reason = std::string(texts::kPlatformShowsNothing) +
              " (QT_QPA_PLATFORM=" + QGuiApplication::platformName().toStdString() + ")";
    return nullptr;
  }
  for (const QString& message : messages) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  }
  // Qt's own texts (the dialog's buttons and labels) in the user's language, as a platform's
  // dialogs are; without a translation they stay English.
  auto* translator = new QTranslator(application.get());
  if (translator->load(QLocale(), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  }
  return application;
}

QtToolkit::QtToolkit() = default;

QtToolkit::~QtToolkit() = default;

void QtToolkit::SetApplicationTitle(std::string_view title) { title_ = FromFileSystem(title); }

bool QtToolkit::CreateWindow(const WindowProperties& properties, std::string* reason) {
  if (!QApplication::instance()) {
    *reason = std::string(texts::kWindowRefused);
    return false;
  }
  // The window is never shown, so the dialog or box closing must not end the program.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setApplicationDisplayName(title_);

  // The window is never mapped, so it cannot be closed from outside: on_close never fires.
  window_ = std::make_unique<QWidget>();
  window_->setWindowTitle(Cp932ToQString(properties.caption));
  QFont font(Cp932ToQString(properties.font_name));
  font.setPixelSize(properties.font_height < 0 ? -properties.font_height : properties.font_height);
  window_->setFont(font);
  SetWindowBounds(properties.bounds);
  return true;
}

void QtToolkit::SetWindowBounds(const WindowBounds& bounds) {
  window_->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
}

bool QtToolkit::StartTimer(int interval_ms, std::function<void()> on_tick) {
  if (!QApplication::instance()) return false;
  timer_ = std::make_unique<QTimer>();
  timer_->setInterval(interval_ms);
  QObject::connect(timer_.get(), &QTimer::timeout, std::move(on_tick));
  timer_->start();
  return timer_->isActive();
}

std::optional<Path> QtToolkit::RunOpenDialog(const OpenDialogRequest& request) {
  // Qt's own dialog rather than a portal's: the same everywhere, and it can be driven in tests.
  QtOpenDialog dialog;
  QStringList filters;
  for (const FilterEntry& entry : request.filters) filters << NameFilter(entry);
  dialog.setNameFilters(filters);
  if (request.filter_index >= 1 && request.filter_index <= filters.size()) {
    dialog.selectNameFilter(filters[request.filter_index - 1]);
  }
  dialog.setDirectory(FromFileSystem(request.initial_folder));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return Path(QFile::encodeName(dialog.selectedFiles().first()).toStdString());
}

void QtToolkit::ShowFailureBox(std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::Critical, FromFileSystem(caption), Cp932ToQString(text),
                  QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void QtToolkit::ShowWindow() {
  // Left unmapped: a window at a negative place would still show on many Linux desktops, and
  // the program ends within a second anyway.
}

int QtToolkit::RunLoop() {
  const int code = QApplication::exec();
  timer_.reset();  // no tick is handled after the loop
  return code;
}

void QtToolkit::Quit(int code) { QApplication::exit(code); }

void QtToolkit::ReportStartFailure(std::string_view program_name, std::string_view reason) {
  // Only stderr: without a window there may well be no display for a box either.
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(program_name.size()), program_name.data(),
               static_cast<int>(reason.size()), reason.data());
}

}  // namespace csv2kvn
