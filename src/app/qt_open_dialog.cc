#include "app/qt_open_dialog.h"

#include <unistd.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStringList>
#include <QTreeView>

namespace csv2kvn {
namespace {

bool HasWildcard(const QString& name) { return name.contains(u'*') || name.contains(u'?'); }

// Whether the last part of `path` has more bytes than the file system of its folder allows for
// a name. A folder that does not exist has no limit to tell.
bool NameTooLong(const QString& path) {
  const QFileInfo info(path);
  const long most = pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
  return most >= 0 && QFile::encodeName(info.fileName()).size() > most;
}

}  // namespace

QtOpenDialog::QtOpenDialog() {
  // Qt makes its widgets once told not to use a platform's dialog.
  setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::AnyFile);  // a typed name of a missing file is accepted
  setViewMode(QFileDialog::Detail);
  if (auto* tree = findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  for (QAbstractItemView* view :
       {static_cast<QAbstractItemView*>(findChild<QTreeView*>(QStringLiteral("treeView"))),
        static_cast<QAbstractItemView*>(findChild<QListView*>(QStringLiteral("listView")))}) {
    if (view != nullptr) view->installEventFilter(this);
  }
  // Connected after Qt's own handlers of the name box, so that this one has the last word.
  if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
    connect(edit, &QLineEdit::textChanged, this, [this] { AllowLongName(); });
  }
}

void QtOpenDialog::accept() {
  const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  const QString typed = edit != nullptr ? edit->text() : QString();
  if (ApplyTypedPattern(typed)) return;
  // Qt keeps a name too long for the file system back without a word; it is the open's to fail.
  if (const QStringList files = selectedFiles();
      files.size() == 1 && !QFileInfo::exists(files.first()) && NameTooLong(files.first())) {
    QDialog::accept();
    return;
  }
  // A folder, typed or chosen, is opened; its name must not stay to be asked for inside it.
  if (const QStringList files = selectedFiles();
      files.size() == 1 && QFileInfo(files.first()).isDir()) {
    setDirectory(files.first());
    if (auto* name_box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name_box->clear();
    // The folder's own entry, one folder up, would else stay selected beside the next name.
    if (auto* tree = findChild<QTreeView*>(QStringLiteral("treeView"))) {
      tree->selectionModel()->clear();
    }
    return;
  }
  QFileDialog::accept();
}

bool QtOpenDialog::eventFilter(QObject* watched, QEvent* event) {
  // The entry that has the keyboard focus but is not selected (the first one, reached with Tab)
  // is what Return means: selected first, it fills the name box that opening reads, and Qt's
  // own handling of Return then opens it.
  auto* view = qobject_cast<QAbstractItemView*>(watched);
  if (view != nullptr && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    QItemSelectionModel* selection = view->selectionModel();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && selection != nullptr) {
      // Just after a folder opened, nothing is current, and the focus shows on the first entry.
      QModelIndex current = view->currentIndex();
      if (!current.isValid()) current = view->model()->index(0, 0, view->rootIndex());
      if (current.isValid() && !selection->isSelected(current)) {
        selection->setCurrentIndex(current,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      }
    }
  }
  return QFileDialog::eventFilter(watched, event);
}

bool QtOpenDialog::ApplyTypedPattern(const QString& typed) {
  const qsizetype slash = typed.lastIndexOf(u'/');
  const QString name = typed.mid(slash + 1);
  if (!HasWildcard(name)) return false;
  const QString folder =
      slash < 0 ? directory().absolutePath() : directory().absoluteFilePath(typed.left(slash + 1));
  // On Linux '*' and '?' may stand in a file's name; such a file is opened, not taken as a filter.
  if (QFileInfo(QDir(folder), name).isFile()) return false;
  QStringList patterns;
  for (const QString& pattern : name.split(u';', Qt::SkipEmptyParts)) {
    const QString trimmed = pattern.trimmed();
    patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
  }
  if (patterns.isEmpty()) return false;
  if (slash >= 0) {
    if (!QFileInfo(folder).isDir()) return false;  // left to Qt and then to the open
    setDirectory(folder);
  }
  // Set where choosing a filter entry sets the view's filter, so that choosing one later
  // replaces the typed patterns again.
  if (auto* model = findChild<QFileSystemModel*>()) model->setNameFilters(patterns);
  if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
    edit->setText(name);
    edit->selectAll();
  }
  return true;
}

void QtOpenDialog::AllowLongName() {
  const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  const auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  if (edit == nullptr || buttons == nullptr || edit->text().isEmpty()) return;
  QPushButton* open = buttons->button(QDialogButtonBox::Open);
  const QString path = directory().absoluteFilePath(edit->text());
  if (open != nullptr && !open->isEnabled() && !QFileInfo::exists(path) && NameTooLong(path)) {
    open->setEnabled(true);
  }
}

void QtOpenDialog::showEvent(QShowEvent* event) {
  QFileDialog::showEvent(event);
  // The side bar as wide as its widest entry, the rest to the folder's view.
  auto* sidebar = findChild<QListView*>(QStringLiteral("sidebar"));
  auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
  if (sidebar == nullptr || splitter == nullptr || splitter->count() < 2) return;
  const int wanted = sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() +
                     sidebar->verticalScrollBar()->sizeHint().width();
  QList<int> sizes = splitter->sizes();
  if (sizes[0] >= wanted) return;
  const int total = sizes[0] + sizes[1];
  sizes[1] = qMax(total - wanted, 0);
  sizes[0] = total - sizes[1];
  splitter->setSizes(sizes);
}

}  // namespace csv2kvn
