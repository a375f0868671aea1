#include "app/qt_icon.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QSize>
#include <QString>

namespace csv2kvn {
namespace {

// The resource holds hicolor/<n>x<n>/apps/csv2kvn.png, as the menu's icons are installed.
void ApplyProgramIcon() {
  const QDir sizes(QStringLiteral(":/icons/hicolor"));
  QIcon icon;
  for (const QString& folder : sizes.entryList(QDir::Dirs, QDir::Name)) {
    const int size = folder.section(QLatin1Char('x'), 0, 0).toInt();
    icon.addFile(sizes.filePath(folder + QStringLiteral("/apps/csv2kvn.png")), QSize(size, size));
  }
  QGuiApplication::setWindowIcon(icon);
}

}  // namespace

void SetProgramIcon() {
  // An icon cannot be made before the application object: Qt runs the routine now if the
  // application exists, else from its constructor.
  qAddPreRoutine(ApplyProgramIcon);
}

}  // namespace csv2kvn
