// The desktop program on its Qt backend, driven through the real dialog and box. Run with
// QT_QPA_PLATFORM=offscreen.
#include "app/qt_toolkit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/qt_open_dialog.h"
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

// The names the dialog's detail view lists in its current folder, sorted.
QStringList ListedNames(QFileDialog* dialog) {
  QStringList names;
  auto* tree = dialog->findChild<QTreeView*>("treeView");
  if (!tree) return names;
  const QModelIndex root = tree->rootIndex();
  for (int row = 0; row < tree->model()->rowCount(root); ++row) {
    names << tree->model()->index(row, 0, root).data().toString();
  }
  names.sort();
  return names;
}

// A file of `bytes` at the file system path `path` (any bytes, not only UTF-8).
bool WriteFile(const QByteArray& path, const QByteArray& bytes) {
  FILE* file = std::fopen(path.constData(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.constData(), 1, bytes.size(), file) ==
                       static_cast<std::size_t>(bytes.size());
  return std::fclose(file) == 0 && written;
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

  // The run ended by itself with exit code 0 after one failure box with the program's caption
  // and `text`.
  static void ExpectOneBox(const Run& run, const QString& text) {
    QVERIFY(!run.timed_out);
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.boxes, 1);
    QCOMPARE(run.box_caption, QStringLiteral("csv2kvn"));
    QCOMPARE(run.box_text, text);
  }

  // Everything in the program folder's kelvane/, pipes included.
  QStringList KelvaneEntries() const {
    return QDir(program_folder_ + "/kelvane")
        .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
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

  // A name the program cannot convert is answered with one box, and the program ends by itself
  // as after any failure, with nothing written: the earlier export and the rest of kelvane/
  // stay as they were.
  void aNameThatCannotBeConvertedIsAnsweredWithOneBox() {
    struct Typed {
      QString name;
      QString box_text;
    };
    const struct {
      const char* what;
      std::function<Typed()> prepare;  // after MakeFolders
    } cases[] = {
        {"a typed missing file: code 2",
         [] {
           return Typed{"missing.csv", QString::fromUtf8("ファイルが見つかりません.")};
         }},
        {"no kelvane folder: code 3",
         [this] {
           QFile::remove(export_path_);
           QDir(program_folder_).rmdir("kelvane");
           return Typed{source_path_, QString::fromUtf8("不正なファイル名です.")};
         }},
        // The dialog lists no pipe; opening one would wait for a writer for ever.
        {"a named pipe, refused at once: code 5",
         [this] {
           mkfifo(QFile::encodeName(program_folder_ + "/kelvane/pipe.csv").constData(), 0600);
           return Typed{"pipe.csv", QString::fromUtf8("ファイルへのアクセスが拒否されました.")};
         }},
        // Taken although Qt would grey out the Open button for it.
        {"a name too long for the file system",
         [this] {
           const QString name = QString(300, u'n') + ".csv";
           const qsizetype bytes = QFile::encodeName(program_folder_ + "/kelvane/" + name).size();
           return Typed{name, QString::fromUtf8("CSV ファイルのパスの長さ %1 バイトが上限の 255 "
                                                "バイトを超えています.")
                                  .arg(bytes)};
         }},
    };
    for (const auto& c : cases) {
      MakeFolders();
      const Typed typed = c.prepare();
      const QByteArray earlier = ReadAll(export_path_);
      const QStringList kelvane = KelvaneEntries();
      const Run run =
          RunProgram([&](QFileDialog* dialog, QtToolkit&) { TypeFileName(dialog, typed.name); });
      ExpectOneBox(run, typed.box_text);
      QVERIFY2(ReadAll(export_path_) == earlier, c.what);
      QVERIFY2(KelvaneEntries() == kelvane, c.what);
    }
  }

  // Qt lists no name that is not UTF-8 and takes none typed (README): the program cannot reach
  // such a file, and the name as it would show (U+FFFD for each bad byte) is not found.
  // csv2kvn-batch converts it (batch_cli_test.sh).
  void aNameThatIsNotUtf8CannotBeReached() {
    MakeFolders();
    const QByteArray kelvane = QFile::encodeName(program_folder_ + "/kelvane/");
    const QByteArray names[] = {"\x94\x84\x8f\xe3.csv", "caf\xe9.csv"};  // Shift_JIS, Latin-1
    for (const QByteArray& name : names) QVERIFY(WriteFile(kelvane + name, "a,b\r\n"));
    QVERIFY(QFile::copy(source_path_, program_folder_ + "/kelvane/fruit.csv"));
    QStringList listed_csv, listed_all;
    const Run run = RunProgram([&](QFileDialog* dialog, QtToolkit&) {
      QTRY_VERIFY(!ListedNames(dialog).isEmpty());
      QTest::qWait(300);  // the slow names come in too
      listed_csv = ListedNames(dialog);
      dialog->selectNameFilter(dialog->nameFilters().last());
      QTest::qWait(300);
      listed_all = ListedNames(dialog);
      TypeFileName(dialog, QString::fromUtf8(QByteArray("caf\xe9.csv")));
    });
    // QTemporaryDir cannot remove what Qt does not list.
    for (const QByteArray& name : names) QCOMPARE(unlink((kelvane + name).constData()), 0);
    QCOMPARE(listed_csv, QStringList({"fruit.csv"}));
    QCOMPARE(listed_all, QStringList({"fruit.csv", "temp.kvn"}));
    ExpectOneBox(run, QString::fromUtf8("ファイルが見つかりません."));
    QCOMPARE(ReadAll(export_path_), QByteArray("earlier export"));
  }

  // The test program is started with Qt's own options after its name (tests/CMakeLists.txt),
  // as a user could start csv2kvn; the application that StartQtApplication made ignores them.
  void qtsOptionsOnTheCommandLineChangeNothing() {
    QVERIFY(QGuiApplication::platformName() != QStringLiteral("minimal"));
    QVERIFY(QGuiApplication::isLeftToRight());  // not -reverse
    QCOMPARE(QCoreApplication::arguments().size(), 1);
    MakeFolders();
    bool mirrored = true;
    const Run run = RunProgram([&](QFileDialog* dialog, QtToolkit&) {
      mirrored = dialog->isRightToLeft();
      TypeFileName(dialog, source_path_);
    });
    QVERIFY(!run.timed_out);
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.boxes, 0);
    QVERIFY(!mirrored);
    QCOMPARE(ReadAll(export_path_), ReadAll(QStringLiteral(KVN_TEST_DATA "/fruit.kvn")));
  }

  // A typed wildcard filters the list, as in the Windows dialog, and the dialog stays open; a
  // file whose name holds a wildcard is still opened.
  void aTypedWildcardFiltersTheList() {
    const QString folder = dir_.path() + "/wildcards";
    QVERIFY(QDir().mkpath(folder + "/sub"));
    for (const char* name : {"a.csv", "b.txt", "c.dat", "sub/d.txt", "sub/e.csv"}) {
      QVERIFY(WriteFile(QFile::encodeName(folder + "/" + QString::fromUtf8(name)), "x"));
    }
    const struct {
      QString typed;
      QString subfolder;  // where the list is then, under `folder`
      QStringList listed;
    } cases[] = {
        {"*.txt", "", {"b.txt", "sub"}},                  // folders stay listed
        {"*.csv;*.txt", "", {"a.csv", "b.txt", "sub"}},   // several patterns
        {"?.dat", "", {"c.dat", "sub"}},                  // one character
        {"*.*", "", {"a.csv", "b.txt", "c.dat", "sub"}},  // every name
        {"sub/*.txt", "/sub", {"d.txt"}},                 // after a folder
        {folder + "/sub/*.csv", "/sub", {"e.csv"}},       // after a full path
    };
    for (const auto& c : cases) {
      QtOpenDialog dialog;
      dialog.setNameFilters({"CSV (*.csv)", "All (*)"});
      dialog.setDirectory(folder);
      dialog.show();
      QTRY_COMPARE(ListedNames(&dialog), QStringList({"a.csv", "sub"}));
      TypeFileName(&dialog, c.typed);
      QVERIFY2(dialog.isVisible(), qPrintable(c.typed));
      QCOMPARE(dialog.result(), 0);
      QCOMPARE(dialog.directory().absolutePath(), QDir(folder + c.subfolder).absolutePath());
      QTRY_COMPARE(ListedNames(&dialog), c.listed);
      // Choosing a filter entry again replaces the typed one.
      dialog.selectNameFilter("All (*)");
      QTRY_VERIFY(ListedNames(&dialog).size() >= c.listed.size());
    }
    QVERIFY(WriteFile(QFile::encodeName(folder + "/star*.csv"), "x"));
    QtOpenDialog dialog;
    dialog.setDirectory(folder);
    dialog.show();
    TypeFileName(&dialog, "star*.csv");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedFiles(), QStringList({QDir(folder).absoluteFilePath("star*.csv")}));
  }

  // A typed folder's name opens the folder and leaves the name box empty, so that the next
  // Return does not ask for the folder's name inside itself.
  void aTypedFolderOpensAndClearsTheNameBox() {
    const QString folder = dir_.path() + "/typed";
    QVERIFY(QDir().mkpath(folder + "/sub/deeper"));
    QVERIFY(WriteFile(QFile::encodeName(folder + "/sub/sub.csv"), "x"));
    for (const QString& typed : {QStringLiteral("sub"), QStringLiteral("sub/"), folder + "/sub"}) {
      QtOpenDialog dialog;
      dialog.setDirectory(folder);
      dialog.show();
      TypeFileName(&dialog, typed);
      QVERIFY2(dialog.isVisible(), qPrintable(typed));
      QCOMPARE(dialog.directory().absolutePath(), QDir(folder + "/sub").absolutePath());
      QCOMPARE(dialog.findChild<QLineEdit*>("fileNameEdit")->text(), QString());
      TypeFileName(&dialog, "sub.csv");
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
      QCOMPARE(dialog.selectedFiles(), QStringList({QDir(folder).absoluteFilePath("sub/sub.csv")}));
    }
  }

  // Return on the list's focused entry, reached with the keyboard, opens a folder or takes a
  // file, as a double click does.
  void returnOnTheFocusedEntryOfTheListOpensItOrTakesIt() {
    const QString folder = dir_.path() + "/keyboard";
    QVERIFY(QDir().mkpath(folder + "/first"));
    QVERIFY(WriteFile(QFile::encodeName(folder + "/first/only.csv"), "x"));
    QtOpenDialog dialog;
    dialog.setNameFilters({"CSV (*.csv)"});
    dialog.setDirectory(folder);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* tree = dialog.findChild<QTreeView*>("treeView");
    QVERIFY(tree);
    QTRY_COMPARE(ListedNames(&dialog), QStringList({"first"}));
    tree->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tree, Qt::Key_Return);
    QTRY_COMPARE(dialog.directory().absolutePath(), QDir(folder + "/first").absolutePath());
    QVERIFY(dialog.isVisible());
    QTRY_COMPARE(ListedNames(&dialog), QStringList({"only.csv"}));
    tree->clearFocus();
    tree->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedFiles(),
             QStringList({QDir(folder).absoluteFilePath("first/only.csv")}));
  }

  // The detail view's columns fit what they show, the name column takes the rest and grows
  // with the dialog, and the side bar's entries are not cut.
  void theColumnsFitTheirContentsAndTheNameGrowsWithTheDialog() {
    const QString folder = dir_.path() + "/columns";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteFile(QFile::encodeName(folder + "/" + QString::fromUtf8("果物の一覧表.csv")),
                      QByteArray(3 << 20, 'x')));
    QtOpenDialog dialog;
    dialog.setNameFilters({"CSV (*.csv)"});
    dialog.setDirectory(folder);
    dialog.resize(700, 450);
    // A side bar left narrow (as the dialog's saved state may have it) is widened to its entries.
    auto* splitter = dialog.findChild<QSplitter*>("splitter");
    QVERIFY(splitter);
    splitter->setSizes({20, 680});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QAbstractItemView* tree = dialog.findChild<QTreeView*>("treeView");
    QVERIFY(tree);
    QTRY_COMPARE(ListedNames(&dialog).size(), 1);
    QHeaderView* header = static_cast<QTreeView*>(tree)->header();
    QTRY_VERIFY(header->sectionSize(1) >= tree->sizeHintForColumn(1));
    for (int column = 1; column < header->count(); ++column) {
      if (header->isSectionHidden(column)) continue;
      QVERIFY2(header->sectionSize(column) >= tree->sizeHintForColumn(column),
               qPrintable(QString::number(column)));
    }
    const int name_width = header->sectionSize(0);
    dialog.resize(1000, 450);
    QTRY_VERIFY(header->sectionSize(0) >= name_width + 250);
    auto* sidebar = dialog.findChild<QListView*>("sidebar");
    QVERIFY(sidebar);
    QVERIFY(sidebar->viewport()->width() >= sidebar->sizeHintForColumn(0));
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

// The application is made as the program makes it. Qt's options that ctest passes before "--"
// must not reach it; the arguments after "--" are the test runner's own.
int main(int argc, char** argv) {
  // Qt's dialog keeps its state (folders, column widths) in the user's settings: here in a
  // folder of this run's own, so that no run sees another's and the user's stay untouched.
  QTemporaryDir settings;
  if (!settings.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
  std::string reason;
  const std::unique_ptr<QApplication> application =
      csv2kvn::StartQtApplication(argv[0], "csv2kvn", &reason, csv2kvn::HiddenPlatform::kAllowed);
  if (!application) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    return 1;
  }
  std::vector<char*> runner_arguments = {argv[0]};
  bool after_separator = false;
  for (int i = 1; i < argc; ++i) {
    if (after_separator) runner_arguments.push_back(argv[i]);
    after_separator = after_separator || std::string(argv[i]) == "--";
  }
  csv2kvn::QtToolkitTest test;
  return QTest::qExec(&test, static_cast<int>(runner_arguments.size()), runner_arguments.data());
}
#include "qt_toolkit_test.moc"
