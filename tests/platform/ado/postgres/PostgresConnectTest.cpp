#include "platform/ado/postgres/PostgresConnect.h"
#include "platform/ado/postgres/Support.h"

#include <QUrl>

#include <arpa/inet.h>
#include <resolv.h>
#include <sys/socket.h>
#include <utility>

namespace ado::test {

/// A port of the loopback address that takes connections or datagrams and never answers.
class SilentPort
{
public:
    explicit SilentPort(int kind = SOCK_STREAM)
        : m_socket(::socket(AF_INET, kind | SOCK_CLOEXEC, 0))
    {
        m_address.sin_family = AF_INET;
        m_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof m_address;
        auto *const place = reinterpret_cast<sockaddr *>(&m_address);
        EXPECT_EQ(::bind(m_socket, place, size), 0);
        if (kind == SOCK_STREAM) {
            EXPECT_EQ(::listen(m_socket, 5), 0);
        }
        EXPECT_EQ(::getsockname(m_socket, place, &size), 0);
    }
    ~SilentPort() { close(); }
    SilentPort(const SilentPort &) = delete;
    SilentPort &operator=(const SilentPort &) = delete;

    [[nodiscard]] const sockaddr_in &address() const { return m_address; }
    [[nodiscard]] int number() const { return ntohs(m_address.sin_port); }
    /// How many datagrams lie there.
    [[nodiscard]] int received() const
    {
        int count = 0;
        for (char byte = 0; ::recv(m_socket, &byte, 1, MSG_DONTWAIT) >= 0;)
            ++count;
        return count;
    }
    /// From now on nobody listens.
    void close()
    {
        if (m_socket >= 0)
            ::close(std::exchange(m_socket, -1));
    }

private:
    int m_socket;
    sockaddr_in m_address{};
};

/// How a data source is reached, and how it is told when it is not.
class PostgresConnectTest : public PostgresTest
{
protected:
    /// "user:password@host:port/database" by TCP, where a password is asked for.
    QString address(const QString &user, const QString &password, const QString &database,
                    int port = PostgresCluster::shared().port()) const
    {
        const auto encoded = [](const QString &text) {
            return QString::fromLatin1(QUrl::toPercentEncoding(text));
        };
        return u"dsn=postgresql://"_s + encoded(user) + u':' + encoded(password) +
               u"@127.0.0.1:"_s + QString::number(port) + u'/' + encoded(database);
    }
    /// The text of the refusal, which never shows the password.
    static QString refusal(const QString &connectionString, const QString &password)
    {
        EXPECT_EQ(errorOf([&] { Client client(connectionString); }), errors::kUnspecified)
            << connectionString.toStdString();
        const QString text = textOf([&] { Client client(connectionString); });
        EXPECT_FALSE(text.contains(password)) << text.toStdString();
        EXPECT_FALSE(text.contains(u'\n')) << text.toStdString();
        return text;
    }
    static QString opened(const QString &connectionString)
    {
        return Client(connectionString).openSchema(SchemaList::Columns)->text(0);
    }

    PostgresConnectTest() { m_database.run(u"CREATE TABLE \"Her\" (a integer)"_s); }

    const QString m_user = QString::fromLatin1(PostgresCluster::kUser);
    const QString m_password = QString::fromLatin1(PostgresCluster::kPassword);
};

TEST_F(PostgresConnectTest, UriIsTakenWithItsPercentSigns)
{
    EXPECT_EQ(opened(address(m_user, m_password, m_database.name())), u"Her"_s);
    EXPECT_EQ(
        opened(
            address(m_user, m_password, m_database.name()).replace(u"postgresql"_s, u"postgres"_s)),
        u"Her"_s);
}

TEST_F(PostgresConnectTest, UserAndPasswordOfTheConnectionStringWin)
{
    const QString strange = address(u"ukjent"_s, u"galt"_s, m_database.name());
    EXPECT_EQ(opened(strange + u";uid="_s + m_user + u";pwd="_s + m_password), u"Her"_s);
    EXPECT_EQ(opened(strange + u";User="_s + m_user + u";Password="_s + m_password), u"Her"_s);
    Connection connection;
    connection.open(strange, m_user, m_password);
    EXPECT_EQ(connection.state(), ObjectState::Open);
}

TEST_F(PostgresConnectTest, EachFailureHasItsText)
{
    const QString secret = u"hemmelig%ord"_s;
    const QString name = m_database.name();
    EXPECT_TRUE(refusal(address(m_user, secret, name), secret).contains(u"passordet"));
    EXPECT_TRUE(refusal(address(u"ukjent"_s, secret, name), secret).contains(u"brukernavnet"));
    EXPECT_TRUE(refusal(u"dsn=postgresql://%1@127.0.0.1:%2/%3"_s.arg(m_user)
                            .arg(PostgresCluster::shared().port())
                            .arg(name),
                        m_password)
                    .contains(u"passordet"));
    const QString missing = refusal(address(m_user, m_password, u"borte"_s), m_password);
    EXPECT_TRUE(missing.contains(u"«borte» finnes ikke")) << missing.toStdString();
    SilentPort nobody;
    const int port = nobody.number();
    nobody.close();
    const QString down = refusal(address(m_user, secret, name, port), secret);
    EXPECT_TRUE(down.contains(u"Får ikke kontakt") && down.contains(QString::number(port)))
        << down.toStdString();
    EXPECT_TRUE(
        refusal(u"dsn=postgresql:///firma?host=/finnes/ikke&password=hemmelig"_s, u"hemmelig"_s)
            .contains(u"/finnes/ikke"));
}

TEST_F(PostgresConnectTest, UriThatIsNoneIsRefusedWithoutShowingIt)
{
    EXPECT_TRUE(refusal(u"dsn=postgresql://kari:hemmelig%zz@127.0.0.1/firma"_s, u"hemmelig"_s)
                    .contains(u"riktig skrevet"));
    EXPECT_TRUE(refusal(u"dsn=postgresql://127.0.0.1/firma?password=hemmelig&farge=hemmelig"_s,
                        u"hemmelig"_s)
                    .contains(u"riktig skrevet"));
}

TEST_F(PostgresConnectTest, WordsOfTheServerThatHoldThePasswordAreLeftOut)
{
    // An address that cannot be read comes back in the text.
    EXPECT_FALSE(textOf([] {
                     Client client(u"dsn=postgresql:///firma?host=127.0.0.1&hostaddr=hemmelig&"
                                   "password=hemmelig"_s);
                 }).contains(u"hemmelig"));
}

TEST_F(PostgresConnectTest, SilentServerIsGivenUp)
{
    const SilentPort silent;
    const QString text = textOf([&] {
        Client client(address(m_user, m_password, m_database.name(), silent.number()) +
                      u"?connect_timeout=1"_s);
    });
    EXPECT_TRUE(text.contains(u"svarer ikke")) << text.toStdString();
}

TEST_F(PostgresConnectTest, SilentNameServerIsAskedOnceAndGivenUp)
{
    const SilentPort nameServer(SOCK_DGRAM);
    res_init();
    const int servers = std::exchange(_res.nscount, 1);
    const sockaddr_in server = std::exchange(_res.nsaddr_list[0], nameServer.address());
    const int wait = _res.retrans;
    const int tries = _res.retry;
    const QString told =
        refusal(u"dsn=postgresql://kari:hemmelig@db.firma.example./firma"_s, u"hemmelig"_s);
    EXPECT_TRUE(told.contains(u"Får ikke kontakt med databasetjeneren «db.firma.example.:5432»"))
        << told.toStdString();
    EXPECT_EQ(_res.retrans, wait);
    EXPECT_EQ(_res.retry, tries);
    _res.nscount = servers;
    _res.nsaddr_list[0] = server;
    // For an address of either kind, by each of the two attempts of refusal().
    const int asked = nameServer.received();
    EXPECT_GT(asked, 0);
    EXPECT_LE(asked, 4);
}

TEST_F(PostgresConnectTest, NobodyWaitsLongerThanNineSeconds)
{
    const auto patience = [](const QString &asked) {
        return connectPatience({{u"connect_timeout"_s, asked}});
    };
    EXPECT_EQ(connectPatience({}), 9);
    EXPECT_EQ(patience(u"1"_s), 1);
    EXPECT_EQ(patience(u"9"_s), 9);
    for (const QString &asked : {u"10"_s, u"0"_s, u"-1"_s, u"evig"_s, u"99999999999"_s, u""_s})
        EXPECT_EQ(patience(asked), 9) << asked.toStdString();
}

TEST_F(PostgresConnectTest, NamesComeFromOdbcIni)
{
    QTemporaryDir folder;
    const auto write = [&](const QString &name, const QString &text) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    };
    const QString port = QString::number(PostgresCluster::shared().port());
    write(u"bruker.ini"_s,
          u"[Firma]\nDriver = PostgreSQL Unicode\nServername = 127.0.0.1\nPort = "_s + port +
              u"\nDatabase = "_s + m_database.name() + u"\nUserName = "_s + m_user +
              u"\nPassword = "_s + m_password +
              u"\n[Uten]\nDriver = PostgreSQL\nServer = 127.0.0.1\nPort = "_s + port +
              u"\nDatabase = "_s + m_database.name() +
              u"\n[Rar]\nDriver = Papir\nDatabase = x\n[Tom]\nDriver = SQLite3\n"_s);
    write(u"odbc.ini"_s, u"[Fil]\nDriver=SQLite3\nDatabase="_s + folder.filePath(u"firma.db"_s) +
                             u"\n[Firma]\nDriver=Papir\nDatabase=x\n"_s);
    write(u"firma.db"_s, QString());
    const Variable user("ODBCINI", folder.filePath(u"bruker.ini"_s));
    const Variable system("ODBCSYSINI", folder.path());

    EXPECT_EQ(opened(u"dsn=firma"_s), u"Her"_s);
    EXPECT_EQ(opened(u"dsn=Uten;uid="_s + m_user + u";pwd="_s + m_password), u"Her"_s);
    EXPECT_EQ(resolve(ConnectionString(u"dsn=Fil")).location, folder.filePath(u"firma.db"_s));
    Connection().open(u"dsn=Fil"_s);
    EXPECT_TRUE(
        refusal(u"dsn=Borte;pwd=hemmelig"_s, u"hemmelig"_s).contains(u"«Borte» finnes verken"));
    EXPECT_TRUE(refusal(u"dsn=Rar"_s, u"hemmelig"_s).contains(u"«Papir»"));
    EXPECT_TRUE(refusal(u"dsn=Tom"_s, u"hemmelig"_s).contains(u"«Database»"));
    SessionPool::shared().clear();
}

TEST_F(PostgresConnectTest, SessionsAreSharedByThoseWhoComeInAlike)
{
    const QString one = address(m_user, m_password, m_database.name());
    EXPECT_EQ(resolve(ConnectionString(one)).key,
              resolve(ConnectionString(one + u";uid="_s + m_user)).key);
    EXPECT_NE(resolve(ConnectionString(one)).key,
              resolve(ConnectionString(one + u";uid=ola"_s)).key);
    EXPECT_NE(resolve(ConnectionString(one)).key,
              resolve(ConnectionString(one + u";pwd=annet"_s)).key);
}

} // namespace ado::test
