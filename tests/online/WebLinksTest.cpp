// SPDX-License-Identifier: GPL-2.0-or-later
#include "RecordingOpener.h"
#include "TestSupport.h"
#include "online/WebAddresses.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// One row of the table: the text handed to openWebPage, and either the address the opener should
// receive after normalising or nullptr when the call must refuse.
struct OpenCase {
    const char *address;
    const char *expectOpened;  // nullptr: nothing opens
};

// gtest finds this PrintTo overload by argument-dependent lookup in this namespace, so a failing
// row is named by its quoted address rather than by a dump of the struct's bytes.
void PrintTo(const OpenCase &c, std::ostream *os)
{
    *os << '"' << c.address << '"';
}

class OpenWebPage : public ::testing::TestWithParam<OpenCase> { };

TEST_P(OpenWebPage, OpensOnlyHttpAndHttpsAddresses)
{
    test::RecordingOpener opener;
    const OpenCase c = GetParam();
    // The return value must match whether an address is expected, so a refusal shows both as false
    // and as nothing reaching the opener.
    EXPECT_EQ(openWebPage(opener, QString::fromUtf8(c.address)), c.expectOpened != nullptr);
    if (c.expectOpened) {
        // ASSERT stops the test here, so front() is never called on an empty list.
        ASSERT_EQ(opener.opened.size(), 1);
        EXPECT_EQ(opener.opened.front().toString(), QString::fromUtf8(c.expectOpened));
    } else {
        EXPECT_TRUE(opener.opened.isEmpty());
    }
}

// Only http and https addresses with a host are opened; other schemes, a bare path, an address
// with no scheme, an http address with an empty host and the empty string are all refused.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenWebPage,
    ::testing::Values(OpenCase{"https://help.example/Guide/index.html", "https://help.example/Guide/index.html"},
                      OpenCase{"http://www.example/?a=1&b=2", "http://www.example/?a=1&b=2"},
                      OpenCase{"HTTPS://Www.Example/x", "https://www.example/x"},
                      OpenCase{"  https://www.example/  ", "https://www.example/"},
                      OpenCase{"file:///etc/passwd", nullptr}, OpenCase{"/usr/bin/xterm", nullptr},
                      OpenCase{"javascript:alert(1)", nullptr}, OpenCase{"ftp://files.example/", nullptr},
                      OpenCase{"mailto:someone@example.org", nullptr}, OpenCase{"www.example.org", nullptr},
                      OpenCase{"http:///no-host", nullptr}, OpenCase{"", nullptr}));

TEST(WebAddresses, BuiltInAddressesAreHttpsAndFollowTheVersionSwitch)
{
    // Every built-in address, including the no-argument logServer, must use https.
    for (const QString &address :
         {WebAddresses::homePage(), WebAddresses::helpGuide(), WebAddresses::supportSite(),
          WebAddresses::supportContact(), WebAddresses::supportPage(), WebAddresses::companyContact(),
          WebAddresses::aboutPage(), WebAddresses::productPage(), WebAddresses::logServer()})
        EXPECT_TRUE(address.startsWith(QLatin1String("https://"))) << address.toStdString();

    // No Skin.ini at all, and one without the keys: the built-in pages, with
    // the contact pages while [version] version is missing or set.
    QTemporaryDir dir;
    // The file was never created in the temporary folder, so this IniFile holds no keys at all.
    const IniFile missing(dir.filePath(QStringLiteral("none.ini")));
    // A null skin and a file without keys must give the same fallbacks; the cast gives the
    // initializer list a single element type.
    for (const IniFile *skin : {static_cast<const IniFile *>(nullptr), &missing}) {
        EXPECT_EQ(WebAddresses::help(skin), WebAddresses::helpGuide());
        EXPECT_EQ(WebAddresses::support(skin), WebAddresses::supportContact());
        EXPECT_EQ(WebAddresses::about(skin), WebAddresses::companyContact());
        EXPECT_EQ(WebAddresses::website(skin), WebAddresses::supportSite());
        // First-run help and the usage report fall back to the home page, not to the help guide.
        EXPECT_EQ(WebAddresses::firstRunHelp(skin), WebAddresses::homePage());
        // With nothing in the skin, the one-argument logServer gives the same address as the
        // no-argument built-in.
        EXPECT_EQ(WebAddresses::logServer(skin), WebAddresses::logServer());
        EXPECT_EQ(WebAddresses::usageReport(skin), WebAddresses::homePage());
    }

    // With version=0 the support and about pages become supportPage and aboutPage, where the
    // missing file gave the contact pages.
    const IniFile older(test::writeFile(dir, "Skin.ini", "[version]\nversion=0\n"));
    EXPECT_EQ(WebAddresses::support(&older), WebAddresses::supportPage());
    EXPECT_EQ(WebAddresses::about(&older), WebAddresses::aboutPage());
}

TEST(WebAddresses, KeysOfTheDataFilesWin)
{
    QTemporaryDir dir;
    // Each section overrides one built-in; the product address is read from key Tarnwick in
    // [Tarnwick], while every other section uses the key web.
    const IniFile skin(test::writeFile(dir, "Skin.ini",
                                       "[webhelp]\nweb=https://h.example/guide\n"
                                       "[Support]\nweb=https://s.example/contact\n"
                                       "[About]\nweb=https://a.example/about\n"
                                       "[website]\nweb=https://w.example/\n"
                                       "[Tarnwick]\nTarnwick=https://p.example/dvd\n"
                                       "[PRLOG]\nweb=https://l.example\n"
                                       "[First]\nweb=https://u.example/r?id=1\n"));
    EXPECT_EQ(WebAddresses::help(&skin), QLatin1String("https://h.example/guide"));
    // firstRunHelp takes the [webhelp] address when one is set, even though its fallback is the
    // home page, so [First] feeds only usageReport here.
    EXPECT_EQ(WebAddresses::firstRunHelp(&skin), QLatin1String("https://h.example/guide"));
    EXPECT_EQ(WebAddresses::support(&skin), QLatin1String("https://s.example/contact"));
    EXPECT_EQ(WebAddresses::about(&skin), QLatin1String("https://a.example/about"));
    EXPECT_EQ(WebAddresses::website(&skin), QLatin1String("https://w.example/"));
    EXPECT_EQ(WebAddresses::product(&skin), QLatin1String("https://p.example/dvd"));
    EXPECT_EQ(WebAddresses::logServer(&skin), QLatin1String("https://l.example"));
    // The query string of the [First] address comes through unchanged.
    EXPECT_EQ(WebAddresses::usageReport(&skin), QLatin1String("https://u.example/r?id=1"));
}

}  // namespace
