// The desktop program's window icon: set before the QApplication exists, as main does, it
// carries the drawing of MAINICON at every size of the menu's icons, and the dialog and the box
// show it. Run with QT_QPA_PLATFORM=offscreen.
#include "app/qt_icon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QMessageBox>

namespace csv2kvn {
namespace {

TEST(QtIcon, EveryWindowCarriesTheProgramIconAtEverySize) {
  SetProgramIcon();
  int argc = 1;
  char name[] = "csv2kvn";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);

  const QIcon icon = QApplication::windowIcon();
  const QList<QSize> sizes = icon.availableSizes();
  for (const int size : {KVN_ICON_SIZES}) {
    EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
  }

  // The 32 x 32 image is the drawing itself: transparent around the sheet, its black edge, the
  // blue heading band of the table.
  const QImage image = icon.pixmap(QSize(32, 32)).toImage();
  ASSERT_EQ(image.size(), QSize(32, 32));
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  EXPECT_EQ(image.pixel(5, 1), qRgba(0, 0, 0, 255));
  EXPECT_EQ(image.pixel(10, 10), qRgba(0, 0, 255, 255));

  QFileDialog dialog;
  QMessageBox box;
  EXPECT_EQ(dialog.windowIcon().cacheKey(), icon.cacheKey());
  EXPECT_EQ(box.windowIcon().cacheKey(), icon.cacheKey());
}

}  // namespace
}  // namespace csv2kvn
