// What the control layer does to start painting sooner must leave every
// pixel as Qt's own drawing has it.
#include "platform/widgets/controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QPixmap>
#include <QStyle>

#include <string>

using namespace venmora::widgets;

namespace {

const QString kFramePicture = QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");

bool FusionDrawsFrames()
{
    return QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0 &&
           QFileInfo::exists(kFramePicture);
}

} // namespace

TEST(GroupFramePicture, LoadingByNameFindsThePrimedPictureWithTheSamePixels)
{
    if (!FusionDrawsFrames())
        GTEST_SKIP() << "the style draws no frame picture";
    const qint64 primed = PrimeGroupFramePicture();
    ASSERT_NE(primed, 0);
    EXPECT_EQ(PrimeGroupFramePicture(), primed);  // decoded once
    // The style's own load by name is served from the cache...
    const QPixmap byName(kFramePicture);
    EXPECT_EQ(byName.cacheKey(), primed);
    // ...and holds what the image reader makes of the file on its own.
    const QImage own(kFramePicture);
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(byName.toImage(), QPixmap::fromImage(own).toImage());
}

TEST(GroupFramePicture, GroupBoxPaintsAsAPlainQGroupBox)
{
    // With a caption and without, and taller than the style's picture.
    for (const std::string &caption : {std::string("   "), std::string("Properties"), std::string()}) {
        GroupBox ours;
        QGroupBox plain;
        ours.SetCaption(caption);
        plain.setTitle(QString::fromStdString(caption));
        for (QWidget *w : {static_cast<QWidget *>(&ours), static_cast<QWidget *>(&plain)})
            w->resize(180, 230);
        const QImage a = ours.grab().toImage();
        const QImage b = plain.grab().toImage();
        ASSERT_FALSE(a.isNull());
        EXPECT_EQ(a, b) << "caption \"" << caption << "\"";
    }
}
