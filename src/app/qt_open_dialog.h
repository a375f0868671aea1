// The open dialog of the Linux program: Qt's own file dialog, made to answer a typed name and
// to show its columns as the Windows dialog does.
#pragma once

#include <QFileDialog>
#include <QString>

namespace csv2kvn {

/// Qt's file dialog (never a platform's or a portal's) for opening a file, where
/// - a typed name with a wildcard (`*`, `?`; several patterns apart by `;`, `*.*` for every
///   name), optionally after a folder, lists that folder's names that match it instead of being
///   returned; a file that has such a name itself is still returned;
/// - a typed name longer than the file system allows is returned as any other, so that opening
///   it gives the system's code, where Qt would only grey out the Open button;
/// - a folder's name, typed or chosen, opens the folder and empties the name box;
/// - Return on the list's focused entry opens it (a folder) or takes it (a file), selected or not;
/// - the detail view's columns other than the name fit their contents, the name column takes
///   the rest of the width and grows with the dialog, and the side bar is as wide as its entries.
class QtOpenDialog : public QFileDialog {
 public:
  QtOpenDialog();

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Whether `typed` (the name box's text) was taken as a filter.
  bool ApplyTypedPattern(const QString& typed);
  // Lets the Open button take a name that Qt holds too long.
  void AllowLongName();
};

}  // namespace csv2kvn
