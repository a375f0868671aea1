// The desktop program on its Qt backend, driven through the real dialog and box. Run with
// QT_QPA_PLATFORM=offscreen.
#include "app/qt_toolkit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <optional>

#include "app/application.h"
#include "platform/file_system.h"
#include "platform/path_syntax.h"
#include "real_file_system.h"

namespace csv2kvn {
namespace {

// Runs `step` once on the next modal widget of type T, once it is shown. The poll goes with
// `scope`.
template <typename T>
void OnNextModal(QObject* scope, std::function<void(T*)> step) {
  auto* poll = new QTimer(scope);
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [poll, step] {
    T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!modal || !modal->isVisible()) return;
    poll->stop();
    step(modal);
  });
  poll->start();
}

// Puts `name` into the dialog's file name box and presses Enter there.
void TypeFileName(QFileDialog* dialog, const QString& name) {
  auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
  QVERIFY(edit);
  edit->setText(name);
  QTest::keyClick(edit, Qt::Key_Return);
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

class QtToolkitTest : public QObject {
  Q_OBJECT

 private:
  // The outcome of one run of the program.
  struct Run {
    int exit_code = -1;
    QString box_caption;
    QString box_text;
    int boxes = 0;
    bool timed_out = false;
    qint64 ms_after_last_modal = -1;  // from the last dialog or box closing to the end
  };

  QTemporaryDir dir_;
  int folders_made_ = 0;
  QString program_folder_;
  QString export_path_;
  QString source_path_;

  // A program folder with kelvane/ and an earlier export file, and a CSV file elsewhere.
  void MakeFolders() {
    QVERIFY(dir_.isValid());
    program_folder_ = dir_.path() + "/prog" + QString::number(++folders_made_);
    QVERIFY(QDir().mkpath(program_folder_ + "/kelvane"));
    export_path_ = program_folder_ + "/kelvane/temp.kvn";
    QFile earlier(export_path_);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier export");
    earlier.close();
    source_path_ = dir_.path() + "/fruit.csv";
    QFile::remove(source_path_);
    QVERIFY(QFile::copy(QStringLiteral(KVN_TEST_DATA "/fruit.csv"), source_path_));
  }

  // Runs the program with `on_dialog` driving its open dialog. A failure box is read and
  // closed with OK; a watchdog fails the run if it does not end by itself.
  Run RunProgram(std::function<void(QFileDialog*, QtToolkit&)> on_dialog) {
    Run run;
    QtToolkit* running = nullptr;
    QElapsedTimer since_modal;
    QObject scope;
    OnNextModal<QFileDialog>(&scope, [&](QFileDialog* dialog) {
      on_dialog(dialog, *running);
      since_modal.start();
      OnNextModal<QMessageBox>(&scope, [&](QMessageBox* box) {
        ++run.boxes;
        run.box_caption = box->windowTitle();
        run.box_text = box->text();
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
        since_modal.start();
      });
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&run] {
      run.timed_out = true;
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      QApplication::exit(99);
    });
    watchdog.start(10000);

    QtToolkit toolkit;
    running = &toolkit;
    run.exit_code = RunApplication(toolkit, RealFileSystem(), NativePathSyntax(),
                                   QFile::encodeName(program_folder_ + "/csv2kvn").toStdString());
    run.ms_after_last_modal = since_modal.isValid() ? since_modal.elapsed() : -1;
    qInfo("ended %lld ms after the last dialog or box closed", run.ms_after_last_modal);
    return run;
  }

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  void theDialogOpensInKelvaneWithTheFiltersAndConvertsTheChosenFile() {
    MakeFolders();
    QVERIFY(QFile::copy(source_path_, program_folder_ + "/kelvane/fruit.csv"));
    std::optional<QString> initial;
    QStringList filters, shown;
    QString selected;
    bool native = true, any_file = false;
    const Run run = RunProgram([&](QFileDialog* dialog, QtToolkit&) {
      initial = dialog->directory().absolutePath();
      filters = dialog->nameFilters();
      selected = dialog->selectedNameFilter();
      native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
      any_file = dialog->fileMode() == QFileDialog::AnyFile;
      auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo");
      for (int i = 0; combo && i < combo->count(); ++i) shown << combo->itemText(i);
      TypeFileName(dialog, "fruit.csv");
    });
    QVERIFY(!run.timed_out);
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.boxes, 0);
    QCOMPARE(*initial, QDir(program_folder_ + "/kelvane").absolutePath());
    QCOMPARE(filters, QStringList({QString::fromUtf8("CSVﾌｧｲﾙ(*.csv) (*.csv)"),
                                   QString::fromUtf8("全てのﾌｧｲﾙ(*.*) (*)")}));
    QCOMPARE(shown, QStringList({QString::fromUtf8("CSVﾌｧｲﾙ(*.csv)"),
                                 QString::fromUtf8("全てのﾌｧｲﾙ(*.*)")}));
    QCOMPARE(selected, shown.first());
    QVERIFY(!native);
    QVERIFY(any_file);
    QCOMPARE(ReadAll(export_path_), ReadAll(QStringLiteral(KVN_TEST_DATA "/fruit.kvn")));
  }

  void aTypedMissingFileIsAcceptedAndReportedWithCodeTwo() {
    MakeFolders();
    const Run run =
        RunProgram([](QFileDialog* dialog, QtToolkit&) { TypeFileName(dialog, "missing.csv"); });
    QVERIFY(!run.timed_out);
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.boxes, 1);
    QCOMPARE(run.box_caption, QStringLiteral("csv2kvn"));
    QCOMPARE(run.box_text, QString::fromUtf8("ファイルが見つかりません."));
    QCOMPARE(ReadAll(export_path_), QByteArray("earlier export"));
  }

  void aMissingKelvaneFolderIsReportedWithCodeThree() {
    MakeFolders();
    QVERIFY(QFile::remove(export_path_));
    QVERIFY(QDir(program_folder_).rmdir("kelvane"));
    const Run run =
        RunProgram([&](QFileDialog* dialog, QtToolkit&) { TypeFileName(dialog, source_path_); });
    QVERIFY(!run.timed_out);
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.boxes, 1);
    QCOMPARE(run.box_caption, QStringLiteral("csv2kvn"));
    QCOMPARE(run.box_text, QString::fromUtf8("不正なファイル名です."));
  }

  // The dialog stays open past a tick, hiding the window; the cancel path still runs.
  void cancelAfterATickDeletesTheExportFileAndEnds() {
    MakeFolders();
    int ticks_in_dialog = 0;
    bool window_hidden = false;
    QRect window_place;
    const Run run = RunProgram([&](QFileDialog* dialog, QtToolkit& toolkit) {
      QObject::connect(toolkit.timer(), &QTimer::timeout, dialog, [&] { ++ticks_in_dialog; });
      QTest::qWait(1300);
      window_hidden = !toolkit.window()->isVisible();
      window_place = toolkit.window()->geometry();
      dialog->reject();
    });
    QVERIFY(!run.timed_out);
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.boxes, 0);
    QVERIFY(ticks_in_dialog >= 1);
    QVERIFY(window_hidden);
    QCOMPARE(window_place, QRect(-250, -200, 125, 82));
    QVERIFY(!QFile::exists(export_path_));
  }
};

}  // namespace csv2kvn

QTEST_MAIN(csv2kvn::QtToolkitTest)
#include "qt_toolkit_test.moc"
