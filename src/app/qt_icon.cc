#include "app/qt_icon.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QString>

namespace csv2kvn {

void SetProgramIcon() {
  // The resource holds hicolor/<size>x<size>/apps/csv2kvn.png, as the menu's icons are installed.
  const QDir sizes(QStringLiteral(":/icons/hicolor"));
  QIcon icon;
  for (const QString& size : sizes.entryList(QDir::Dirs, QDir::Name)) {
    icon.addFile(sizes.filePath(size + QStringLiteral("/apps/csv2kvn.png")));
  }
  QApplication::setWindowIcon(icon);
}

}  // namespace csv2kvn
