#include "host/program/HostTest.h"

using namespace Qt::StringLiterals;

namespace {

/// A machine without PostgreSQL's client library.
class NoLibpqTest : public HostTest
{
protected:
    void SetUp() override { hideLibrary(u"libpq.so.5"_s); }
};

} // namespace

TEST_F(NoLibpqTest, AFileIsOpenedAllTheSame)
{
    makeDemo();
    EXPECT_EQ(single(u"SELECT Count(KlientNr) FROM Klient"_s), u"1"_s);
}

TEST_F(NoLibpqTest, AServerIsRefusedByTheLibrarysName)
{
    expectRefusal(host({u"--dsn"_s, u"postgresql://kari:hemmelig@127.0.0.1/firma"_s, u"--sql"_s,
                        u"SELECT 1"_s}),
                  1, u"PostgreSQLs klientbibliotek (libpq.so.5) mangler på denne maskinen"_s);
    write(u"odbc.ini"_s, "[Server]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\n"
                         "Database=firma\nPassword=hemmelig\n");
    environment.insert(u"ODBCINI"_s, path(u"odbc.ini"_s));
    expectRefusal(host({u"--dsn"_s, u"Server"_s, u"--sql"_s, u"SELECT 1"_s}), 1,
                  u"libpq.so.5) mangler"_s);
}
