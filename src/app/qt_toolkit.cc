#include "app/qt_toolkit.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "job/texts.h"
#include "platform/text.h"

namespace csv2kvn {
namespace {

// The program's name for messages on stderr before the window exists.
std::string g_program_name;

// Qt ends the process with abort() when no platform plugin starts (a display that cannot be
// reached). Report that as the failure to create the window, with exit code 1.
void FatalStartHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s: %s\n", g_program_name.c_str(), texts::kWindowRefused.data());
    std::_Exit(1);
  }
}

// Qt picks xcb or wayland unless told otherwise, and either needs a display. Without one it
// would abort; say so plainly instead.
bool DisplayExpected(int argc, char** argv) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
      return true;
    }
  }
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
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

std::unique_ptr<QApplication> StartQtApplication(int& argc, char** argv, const std::string& name,
                                                 std::string* reason) {
  if (!DisplayExpected(argc, argv)) {
    *reason = std::string(texts::kNoDisplay);
    return nullptr;
  }
  g_program_name = name;
  const QtMessageHandler previous = qInstallMessageHandler(FatalStartHandler);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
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
  QFileDialog dialog;
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);  // a typed name of a missing file is accepted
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
