#include "platform/ado/ConnectionString.h"

#include "platform/ado/Provider.h"
#include "platform/ado/Support.h"

#include <QDir>

namespace ado::test {

TEST(ConnectionString, KeywordsMatchWithoutRegardToCase)
{
    const ConnectionString pairs(u"DSN=/data/firma.db;Uid=kari");
    EXPECT_EQ(pairs.value(u"dsn"), u"/data/firma.db"_s);
    EXPECT_EQ(pairs.value(u"UID"), u"kari"_s);
    EXPECT_EQ(pairs.value(u"pwd"), QString());
}

TEST(ConnectionString, BlanksAroundKeywordAndValueAreCut)
{
    const ConnectionString pairs(u"  dsn =  /min mappe/firma.db  ; ; uid= ola ;");
    EXPECT_EQ(pairs.value(u"dsn"), u"/min mappe/firma.db"_s);
    EXPECT_EQ(pairs.value(u"uid"), u"ola"_s);
}

TEST(ConnectionString, ValueMayHoldAnEqualsSign)
{
    EXPECT_EQ(ConnectionString(u"dsn=/a=b.db").value(u"dsn"), u"/a=b.db"_s);
}

TEST(ConnectionString, OfTwoEqualKeywordsTheLaterCounts)
{
    EXPECT_EQ(ConnectionString(u"dsn=/a.db;DSN=/b.db").value(u"dsn"), u"/b.db"_s);
}

TEST(ConnectionString, ElementWithoutEqualsSignIsRefusedWithoutShowingIt)
{
    for (const auto &text : {u"dsn=/a.db;hemmelig"_s, u"=hemmelig"_s}) {
        EXPECT_EQ(errorOf([&] { ConnectionString pairs(text); }), errors::kUnspecified);
        EXPECT_FALSE(textOf([&] { ConnectionString pairs(text); }).contains(u"hemmelig"));
    }
}

TEST(ConnectionString, SpellingsOfTheSamePairsHaveOneNormalForm)
{
    EXPECT_EQ(ConnectionString(u"DSN=/a.db; uid=kari").normalized(),
              ConnectionString(u"UID=kari;;dsn= /a.db ;").normalized());
    EXPECT_NE(ConnectionString(u"dsn=/a.db").normalized(),
              ConnectionString(u"dsn=/A.db").normalized());
}

TEST(Provider, TextWithoutDsnNamesNoSource)
{
    for (const QStringView text : {u"", u"uid=kari", u"dsn=", u"dsn= ;uid=kari"})
        EXPECT_EQ(errorOf([&] { static_cast<void>(resolve(ConnectionString(text))); }),
                  errors::kUnspecified);
}

TEST(Provider, MisspeltAddressOfAServerIsNotTakenForAFile)
{
    for (const QStringView address : {u"dsn=PostgreSQL://kari:hemmelig@tjener/firma",
                                      u"dsn=postgresql:/kari:hemmelig@tjener/firma"}) {
        const auto attempt = [&] { static_cast<void>(resolve(ConnectionString(address))); };
        EXPECT_EQ(errorOf(attempt), errors::kUnspecified);
        EXPECT_FALSE(textOf(attempt).contains(u"hemmelig"));
    }
}

TEST(Provider, PathIsTakenFromTheCurrentFolder)
{
    const DataSource source = resolve(ConnectionString(u"dsn=data/../firma.db"));
    EXPECT_EQ(source.location, QDir::current().absoluteFilePath(u"firma.db"_s));
    EXPECT_EQ(source.key, resolve(ConnectionString(u"DSN=./firma.db;")).key);
}

TEST(Provider, UserIsPartOfTheKey)
{
    EXPECT_NE(resolve(ConnectionString(u"dsn=/a.db;uid=kari")).key,
              resolve(ConnectionString(u"dsn=/a.db;uid=ola")).key);
}

} // namespace ado::test
