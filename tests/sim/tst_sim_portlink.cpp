// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/portnames.h"
#include "sim/portlink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace serial;
using namespace sim;

// Runs each case in a settings folder of its own.
class PortLinkTest : public QObject
{
    Q_OBJECT

private slots:
    // Points XDG_CONFIG_HOME at a new folder before settingsFolder() is asked, so that m_link is
    // built from this case's folder.
    void init()
    {
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
        m_target = m_config->filePath(QStringLiteral("line"));
        // A plain file stands in for the device, so that a link to it does not dangle.
        QFile target(m_target);
        QVERIFY(target.open(QIODevice::WriteOnly));
        m_link = settingsFolder() + QStringLiteral("/ports/COM4");
    }

    void cleanup()
    {
        qunsetenv("XDG_CONFIG_HOME");
        m_config.reset();
    }

    void linkLivesAsLongAsItsOwner()
    {
        QString error;
        {
            // The inner scope ends the owner's life, so the check after it sees what the
            // destructor left.
            const auto link = PortLink::create(QStringLiteral("COM4"), m_target, &error);
            QVERIFY2(link, qPrintable(error));
            QCOMPARE(link->path(), m_link);
            QCOMPARE(QFileInfo(m_link).symLinkTarget(), m_target);
            QCOMPARE(devicePathForPort(4), m_target);
        }
        // isSymLink() looks at the link itself, where exists() would follow it to the target.
        QVERIFY(!QFileInfo(m_link).isSymLink());
    }

    void leftoverOfAKilledSimulatorIsReplaced()
    {
        QVERIFY(QDir().mkpath(settingsFolder() + QStringLiteral("/ports")));
        // Nothing creates "gone", so this link dangles; that sets it apart from a port still in
        // use.
        QVERIFY(QFile::link(m_config->filePath(QStringLiteral("gone")), m_link));
        QString error;
        const auto link = PortLink::create(QStringLiteral("COM4"), m_target, &error);
        QVERIFY2(link, qPrintable(error));
        QCOMPARE(QFileInfo(m_link).symLinkTarget(), m_target);
    }

    void operatorsOwnPortStays()
    {
        const QString own = m_config->filePath(QStringLiteral("ttyUSB0"));
        // The file has to exist, or the link would pass for a leftover and be replaced.
        QFile(own).open(QIODevice::WriteOnly);
        QVERIFY(QDir().mkpath(settingsFolder() + QStringLiteral("/ports")));
        QVERIFY(QFile::link(own, m_link));
        QString error;
        QVERIFY(!PortLink::create(QStringLiteral("COM4"), m_target, &error));
        // The refusal has to name the link that stands in the way.
        QVERIFY(error.contains(m_link));
        QCOMPARE(QFileInfo(m_link).symLinkTarget(), own);
    }

    void linkRepointedMeanwhileStays()
    {
        const QString other = m_config->filePath(QStringLiteral("other"));
        QFile(other).open(QIODevice::WriteOnly);
        QString error;
        {
            const auto link = PortLink::create(QStringLiteral("COM4"), m_target, &error);
            QVERIFY(link);
            // QFile::link() does not overwrite, so the old link goes first. The owner is still
            // alive here and must later leave the new link alone, as it no longer leads to
            // m_target.
            QVERIFY(QFile::remove(m_link));
            QVERIFY(QFile::link(other, m_link));
        }
        QCOMPARE(QFileInfo(m_link).symLinkTarget(), other);
    }

private:
    std::unique_ptr<QTemporaryDir> m_config;
    QString m_target;
    QString m_link;
};

QTEST_GUILESS_MAIN(PortLinkTest)

#include "tst_sim_portlink.moc"
