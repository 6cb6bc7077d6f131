#include "platform/ado/postgres/PostgresConnect.h"
#include "platform/ado/postgres/Support.h"

#include <QUrl>

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <csignal>
#include <pthread.h>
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

    [[nodiscard]] int socket() const { return m_socket; }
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

/// While it lives, this thread looks names up at `server`, which counts as so many.
class NameServers
{
public:
    NameServers(const SilentPort &server, int count)
    {
        res_init();
        m_before = _res;
        _res.nscount = count;
        for (int i = 0; i < count; ++i)
            _res.nsaddr_list[i] = server.address();
    }
    ~NameServers()
    {
        _res.nscount = m_before.nscount;
        std::copy_n(m_before.nsaddr_list, MAXNS, _res.nsaddr_list);
        _res.retrans = m_before.retrans;
    }
    NameServers(const NameServers &) = delete;
    NameServers &operator=(const NameServers &) = delete;

private:
    struct __res_state m_before = {}; // the name alone is a function's
};

/// While it lives, SIGUSR1 interrupts what the thread that it is sent to waits for.
class Interruptions
{
public:
    Interruptions()
    {
        s_count = 0;
        struct sigaction action = {};
        action.sa_handler = [](int) {
            s_wait = _res.retrans;
            ++s_count;
        };
        EXPECT_EQ(::sigaction(SIGUSR1, &action, &m_before), 0);
    }
    ~Interruptions() { ::sigaction(SIGUSR1, &m_before, nullptr); }
    Interruptions(const Interruptions &) = delete;
    Interruptions &operator=(const Interruptions &) = delete;

    /// From another thread: interrupts the maker of this object, and returns when it has been.
    void interrupt() const
    {
        const int before = s_count;
        EXPECT_EQ(pthread_kill(m_maker, SIGUSR1), 0);
        while (s_count == before)
            std::this_thread::yield();
    }
    /// For how many seconds the last one interrupted would have waited for a name server.
    [[nodiscard]] int wait() const { return s_wait; }

private:
    static inline std::atomic<int> s_count = 0;
    static inline std::atomic<int> s_wait = 0;
    const pthread_t m_maker = pthread_self();
    struct sigaction m_before = {};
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
    /// For how many seconds each of so many name servers is waited for, on a machine that would
    /// wait for `machineWaits`.
    static int lookupWait(int servers, int machineWaits)
    {
        const SilentPort port(SOCK_DGRAM);
        const NameServers scope(port, servers);
        _res.retrans = machineWaits;
        const Interruptions interruptions;
        std::thread server([&] {
            sockaddr_in from{};
            socklen_t size = sizeof from;
            auto *const place = reinterpret_cast<sockaddr *>(&from);
            std::array<unsigned char, 512> query{};
            // A query without a header is the end.
            while (::recvfrom(port.socket(), query.data(), query.size(), 0, place, &size) >=
                   NS_HFIXEDSZ) {
                interruptions.interrupt();
                query[2] |= 0x80; // an answer:
                query[3] = 3;     // no such name
                ::sendto(port.socket(), query.data(), query.size(), 0, place, size);
            }
        });
        EXPECT_NE(textOf([] { Client client(u"dsn=postgresql://db.firma.example./firma"_s); }),
                  QString());
        ::sendto(port.socket(), nullptr, 0, 0, reinterpret_cast<const sockaddr *>(&port.address()),
                 sizeof(sockaddr_in));
        server.join();
        EXPECT_EQ(_res.retrans, machineWaits);
        return interruptions.wait();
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
            // Of libpq's two lines the first one, which tells the place.
            .contains(u"/finnes/ikke/.s.PGSQL.5432"));
    EXPECT_TRUE(textOf([] {
                    Client client(u"dsn=postgresql:///firma?host=/finnes/ikke"_s);
                }).contains(u"/finnes/ikke/.s.PGSQL.5432"));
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

TEST_F(PostgresConnectTest, InterruptedWaitForTheServerGoesOn)
{
    SilentPort starting;
    const int port = starting.number();
    SteppedClock clock;
    const ScopedClock scope(clock);
    const Interruptions interruptions;
    std::thread server([&] {
        const int client = ::accept(starting.socket(), nullptr, nullptr);
        std::array<char, 1024> request{};
        EXPECT_GT(::recv(client, request.data(), request.size(), 0), 0);
        // What follows the request at once is the wait; most of so many come in its midst.
        for (int i = 0; i < 1000; ++i)
            interruptions.interrupt();
        // The message's kind and length, severity, SQLSTATE, text, and a zero at the end.
        constexpr char kStarting[] = "E\0\0\0\x19"
                                     "SFATAL\0"
                                     "C57P03\0"
                                     "Mvent\0";
        starting.close(); // to further attempts
        EXPECT_GT(::send(client, kStarting, sizeof kStarting, MSG_NOSIGNAL), 0);
        ::close(client);
    });
    const QString text = textOf([&] {
        Client client(address(m_user, m_password, m_database.name(), port) + u"?sslmode=disable"_s);
    });
    server.join();
    // It was waited for, and then nobody was there any more.
    EXPECT_EQ(clock.slept, 9000);
    EXPECT_TRUE(text.contains(u"Får ikke kontakt")) << text.toStdString();
}

TEST_F(PostgresConnectTest, NameServersShareFourSecondsUnlessTheMachineWaitsLess)
{
    EXPECT_EQ(lookupWait(1, 5), 4);
    EXPECT_EQ(lookupWait(2, 5), 2);
    EXPECT_EQ(lookupWait(3, 5), 1);
    EXPECT_EQ(lookupWait(1, 3), 3);
    EXPECT_EQ(lookupWait(2, 1), 1);
}

TEST_F(PostgresConnectTest, SilentNameServerIsAskedOnceAndGivenUp)
{
    const SilentPort nameServer(SOCK_DGRAM);
    const NameServers scope(nameServer, 1);
    const int wait = _res.retrans;
    const int tries = _res.retry;
    const QString told =
        refusal(u"dsn=postgresql://kari:hemmelig@db.firma.example./firma"_s, u"hemmelig"_s);
    EXPECT_TRUE(told.contains(u"Får ikke kontakt med databasetjeneren «db.firma.example.:5432»"))
        << told.toStdString();
    EXPECT_EQ(_res.retrans, wait);
    EXPECT_EQ(_res.retry, tries);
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
