// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QFileDialog>

namespace tw {

// The file dialog of Add DVD and Add IFO. It shows folders, IFO files and
// disc images, so a disc is picked as it lies: Add DVD takes a disc image, a
// disc's folder, its VIDEO_TS folder or a file in it; Add IFO takes IFO
// files, also typed ones inside an image ("film.iso/VIDEO_TS/VTS_01_0.IFO"),
// and an image for all its title sets. A folder that is no disc is opened.
class DiscPathDialog : public QFileDialog {
    Q_OBJECT
public:
    enum class Purpose { Disc, IfoFiles };
    DiscPathDialog(Purpose purpose, const QString &caption, QWidget *parent);

    // What Add DVD reads (one path), or the IFO files and disc images that
    // Add IFO reads.
    QStringList chosenPaths() const { return m_chosen; }

protected:
    void accept() override;

private:
    Purpose m_purpose;
    QStringList m_chosen;
};

}  // namespace tw
