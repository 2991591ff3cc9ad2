// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace look {

// Each writes its pictures below the images folder of the app folder and
// returns how many it could not write.
int makeButtons(const QString &images);
int makeLabels(const QString &images);
int makeCategories(const QString &images);
int makeBadges(const QString &images);
int makeProductName(const QString &images, const QString &baseName);
int makeProfilePictures(const QString &images);
int makeArrows(const QString &images);
int makeBackdrop(const QString &images);
int makeWaitPicture(const QString &images);
int makeTrayPicture(const QString &images);

}  // namespace look
