// SPDX-License-Identifier: MIT
#include "app/BoundedNetworkManager.h"
#include "app/HttpAnswer.h"
#include "tests/support/TestCase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

#include <memory>
#include <tuple>

namespace
{
// Of the server below, for localhost and 127.0.0.1; nothing else trusts or uses them.
const char serverKey[] = "-----BEGIN EC PRIVATE KEY-----\n"
                         "MHcCAQEEILyOiKQS1mDJm4lSZesFlUMzhYyWORl/42OwTm8ROHEBoAoGCCqGSM49\n"
                         "AwEHoUQDQgAEP22h1XDkqOOofF+tGd832NiRzHZ8l5Tt9L1P3D+n8Gyg/INEaPq3\n"
                         "RKMACrcOmXm4wcrt+PI9z4qLN7wHkmmn4Q==\n"
                         "-----END EC PRIVATE KEY-----\n";
const char serverCertificate[] =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBZzCCAQ2gAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAlsb2NhbGhv\n"
    "c3QwIBcNMjAwMTAxMDAwMDAwWhgPMjEyMDAxMDEwMDAwMDBaMBQxEjAQBgNVBAMM\n"
    "CWxvY2FsaG9zdDBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABD9todVw5KjjqHxf\n"
    "rRnfN9jYkcx2fJeU7fS9T9w/p/BsoPyDRGj6t0SjAAq3Dpl5uMHK7fjyPc+Kize8\n"
    "B5Jpp+GjTjBMMBoGA1UdEQQTMBGCCWxvY2FsaG9zdIcEfwAAATAPBgNVHRMBAf8E\n"
    "BTADAQH/MB0GA1UdDgQWBBQ1TZaaPtB/LIGcVCAObnCwX+sxtDAKBggqhkjOPQQD\n"
    "AgNIADBFAiEA1k9ZTEupxVUwAWJRmA15s9nMvqdxRL6tQB30X3JYXpoCID6bzeP+\n"
    "o6/rNy1ilOzNzk2LUdclVv/+tgQ7GOEhdIIv\n"
    "-----END CERTIFICATE-----\n";

/** A server that sends what it is told, byte for byte, and if told so never ends. */
class RawServer final : public QTcpServer
{
    Q_OBJECT

public:
    explicit RawServer(bool isEncrypted)
        : encrypted(isEncrypted)
    {
        if (!listen(QHostAddress::LocalHost)) {
            qFatal("RawServer: cannot listen on the loopback address");
        }
    }

    QUrl url() const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2/twinsift/update.dat?a=b%20c")
                        .arg(encrypted ? QStringLiteral("https") : QStringLiteral("http"))
                        .arg(serverPort()));
    }

    QByteArray start;
    QByteArray endless; // sent again and again after the start
    bool byByte = false; // each byte of the start in a segment of its own
    bool staysOpen = false; // after the start
    QByteArray request;
    qint64 sentBytes = 0;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *const socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QSslSocket::readyRead, this, [this, socket] {
            request += socket->readAll();
            if (request.endsWith("\r\n\r\n")) {
                byByte ? sendByte(socket, 0) : sendAll(socket);
            }
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        if (encrypted) {
            socket->setLocalCertificate(QSslCertificate(QByteArray(serverCertificate)));
            socket->setPrivateKey(QSslKey(QByteArray(serverKey), QSsl::Ec));
            socket->startServerEncryption();
        }
    }

private:
    void sendAll(QSslSocket *socket)
    {
        const auto more = [this, socket] {
            while (!endless.isEmpty() && socket->bytesToWrite() == 0
                   && socket->encryptedBytesToWrite() == 0) {
                sentBytes += socket->write(endless);
            }
        };
        socket->write(start);
        connect(socket, &QSslSocket::bytesWritten, this, more);
        connect(socket, &QSslSocket::encryptedBytesWritten, this, more);
        more();
        if (endless.isEmpty() && !staysOpen) {
            socket->disconnectFromHost();
        }
    }

    void sendByte(QSslSocket *socket, int index)
    {
        socket->write(start.mid(index, 1));
        socket->flush();
        if (index + 1 < start.size()) {
            QTimer::singleShot(1, socket, [=] { sendByte(socket, index + 1); });
        } else if (!staysOpen) {
            socket->disconnectFromHost();
        }
    }

    const bool encrypted;
};

struct Got {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    qint64 milliseconds = 0;
    QString text;
    qint64 bufferBytes = 0; // how much the socket may hold; 0 is no bound
};

Got get(const QUrl &url)
{
    qRegisterMetaType<QNetworkReply *>(); // for the spy
    BoundedNetworkManager manager(nullptr);
    QSignalSpy finished(&manager, SIGNAL(finished(QNetworkReply*)));
    QElapsedTimer timer;
    timer.start();
    QNetworkReply *const reply = manager.get(QNetworkRequest(url));
    const auto *const socket = reply->findChild<QSslSocket *>();
    if (!finished.wait(60000)) {
        return {};
    }
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            reply->readAll(),
            reply->error(),
            timer.elapsed(),
            reply->errorString(),
            socket != nullptr ? socket->readBufferSize() : 0};
}

#ifdef Q_OS_LINUX
// The most memory that the process has held since the last call of startPeak().
qint64 peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray text = status.readAll();
    return text.mid(text.indexOf("VmHWM:") + 6).trimmed().split(' ').first().toLongLong();
}

bool startPeak()
{
#ifdef __SANITIZE_ADDRESS__
    return false; // it keeps what has been freed
#else
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
#endif
}
#endif
} // namespace

class tst_BoundedNetworkManager final : public TestCase
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void asksPlainly();
    void endlessAnswers_data();
    void endlessAnswers();
    void certificateIsChecked();
    void failuresAreTold_data();
    void failuresAreTold();
    void abortKeepsWhatHasCome();
    void managerMayEndFirst();
    void otherSchemesAreTheToolkits();
    void proxyIsTheToolkits();
    void followsNoRedirection();

private:
    static void trustServer(bool isTrusted);
};

void tst_BoundedNetworkManager::trustServer(bool isTrusted)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(isTrusted
                                        ? QSslCertificate::fromData(QByteArray(serverCertificate))
                                        : QList<QSslCertificate>());
    QSslConfiguration::setDefaultConfiguration(configuration);
}

void tst_BoundedNetworkManager::answers_data()
{
    QTest::addColumn<bool>("isEncrypted");
    QTest::addColumn<bool>("byByte");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("body");
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    const QByteArray large(HttpAnswer::maxBodyBytes, 'x');
    const QVector<std::tuple<const char *, QByteArray, QByteArray>> rows = {
        {"until the end", ok + "\r\nab\ncd\n", "ab\ncd\n"},
        {"with its length", ok + "Content-Length: 4\r\n\r\nab\nc", "ab\nc"},
        {"in chunks",
         ok + "Transfer-Encoding: chunked\r\n\r\n2\r\nab\r\n1;x=y\r\nc\r\n0\r\n\r\n",
         "abc"},
        {"after an interim answer", "HTTP/1.1 100 Continue\r\n\r\n" + ok + "\r\nab", "ab"},
        {"as large as may be", ok + "\r\n" + large, large}};
    for (const bool isEncrypted : {false, true}) {
        for (const auto &[name, start, body] : rows) {
            for (const bool byByte : {false, true}) {
                if (!byByte || start.size() < 1000) {
                    QTest::addRow("%s%s%s",
                                  name,
                                  isEncrypted ? ", encrypted" : "",
                                  byByte ? ", by byte" : "")
                        << isEncrypted << byByte << start << body;
                }
            }
        }
    }
}

void tst_BoundedNetworkManager::answers()
{
    // The body arrives whole, however it comes.
    QFETCH(const bool, isEncrypted);
    QFETCH(const bool, byByte);
    QFETCH(const QByteArray, start);
    trustServer(true);
    RawServer server(isEncrypted);
    server.start = start;
    server.byByte = byByte;
    const Got got = get(server.url());
    QVERIFY2(got.status == 200, qPrintable(got.text));
    QTEST(got.body, "body");
    QCOMPARE(got.error, QNetworkReply::NoError);
}

void tst_BoundedNetworkManager::asksPlainly()
{
    // The request names the target and the host, and asks for nothing that it could not read.
    RawServer server(false);
    server.start = "HTTP/1.1 200 OK\r\n\r\n";
    get(server.url());
    const QByteArray host = "127.0.0.1:" + QByteArray::number(server.serverPort());
    QCOMPARE(server.request,
             "GET /twinsift/update.dat?a=b%20c HTTP/1.1\r\nHost: " + host
                 + "\r\nConnection: close\r\nUser-Agent: Mozilla/5.0\r\n\r\n");
    server.request.clear();
    get(QUrl(QStringLiteral("http://user:secret@127.0.0.1:%1").arg(server.serverPort())));
    QVERIFY(server.request.startsWith(QByteArray("GET / HTTP/1.1\r\nHost: " + host + "\r\n")));
}

void tst_BoundedNetworkManager::endlessAnswers_data()
{
    QTest::addColumn<bool>("isEncrypted");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("endless");
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    const QByteArray block(64 * 1024, 'x');
    const QVector<std::tuple<const char *, QByteArray, QByteArray>> rows = {
        {"status line", "HTTP/1.1 200 ", block},
        {"no status line", "", block},
        {"line of the header", ok + "A: ", block},
        {"header", ok, QByteArray("A: b\r\n").repeated(10000)},
        {"interim answers", "", QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(3000)},
        {"body", ok + "\r\n", block},
        {"body of a length", ok + "Content-Length: 9000000000000\r\n\r\n", block},
        {"chunks", ok + "Transfer-Encoding: chunked\r\n\r\n", "10000\r\n" + block + "\r\n"},
        {"size of a chunk", ok + "Transfer-Encoding: chunked\r\n\r\n1;", block},
        {"trailers",
         ok + "Transfer-Encoding: chunked\r\n\r\n0\r\n",
         QByteArray("A: b\r\n").repeated(10000)}};
    for (const bool isEncrypted : {false, true}) {
        for (const auto &[name, start, endless] : rows) {
            QTest::addRow("%s%s", name, isEncrypted ? ", encrypted" : "")
                << isEncrypted << start << endless;
        }
    }
}

void tst_BoundedNetworkManager::endlessAnswers()
{
    // An answer without an end ends at once, gives nothing, and is never held.
    QFETCH(const bool, isEncrypted);
    QFETCH(const QByteArray, start);
    QFETCH(const QByteArray, endless);
    trustServer(true);
    RawServer server(isEncrypted);
    server.start = "HTTP/1.1 200 OK\r\n\r\nready";
    QCOMPARE(get(server.url()).body, QByteArray("ready")); // what all requests share is there now
    server.request.clear();
    server.start = start;
    server.endless = endless;
#ifdef Q_OS_LINUX
    const bool isMeasured = startPeak();
    const qint64 before = peakKilobytes();
#endif
    const Got got = get(server.url());
    QCOMPARE(got.body, QByteArray());
    QCOMPARE(got.error, QNetworkReply::ProtocolFailure);
    QVERIFY(got.bufferBytes > 0 && got.bufferBytes <= 16 * 1024);
    QVERIFY2(got.milliseconds < 10000, qPrintable(QString::number(got.milliseconds)));
    // The rest is in the buffers of the system.
    QVERIFY2(server.sentBytes < 16 * 1024 * 1024, qPrintable(QString::number(server.sentBytes)));
#ifdef Q_OS_LINUX
    if (!isMeasured) {
        QSKIP("How much memory was held cannot be measured here; the rest was checked");
    }
    const qint64 growth = peakKilobytes() - before;
    QVERIFY2(growth < 2048, qPrintable(QString::number(growth)));
#endif
}

void tst_BoundedNetworkManager::certificateIsChecked()
{
    // A server that nobody vouches for gets no request.
    trustServer(false);
    RawServer server(true);
    server.start = "HTTP/1.1 200 OK\r\n\r\nab";
    const Got got = get(server.url());
    QCOMPARE(got.body, QByteArray());
    QVERIFY(got.error != QNetworkReply::NoError);
    QCOMPARE(server.request, QByteArray());
}

void tst_BoundedNetworkManager::failuresAreTold_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("body");
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    QTest::newRow("nothing") << QByteArray() << QByteArray();
    QTest::newRow("end within the header") << ok + "A: b\r\n" << QByteArray();
    QTest::newRow("end within the body") << ok + "Content-Length: 9\r\n\r\nab" << QByteArray("ab");
    QTest::newRow("end within a chunk")
        << ok + "Transfer-Encoding: chunked\r\n\r\n9\r\nab" << QByteArray("ab");
    QTest::newRow("no HTTP") << QByteArray("ab\r\n\r\ncd") << QByteArray();
    QTest::newRow("no status") << QByteArray("HTTP/1.1 x\r\n\r\ncd") << QByteArray();
    QTest::newRow("no length") << ok + "Content-Length: x\r\n\r\nab" << QByteArray();
    QTest::newRow("length below zero") << ok + "Content-Length: -1\r\n\r\nab" << QByteArray();
    QTest::newRow("no size of a chunk")
        << ok + "Transfer-Encoding: chunked\r\n\r\nx\r\nab" << QByteArray();
    QTest::newRow("size of a chunk below zero")
        << ok + "Transfer-Encoding: chunked\r\n\r\n-1\r\nab" << QByteArray();
    QTest::newRow("chunk longer than its size")
        << ok + "Transfer-Encoding: chunked\r\n\r\n1\r\nab\r\n0\r\n\r\n"
        << QByteArray();
    QTest::newRow("unknown coding") << ok + "Transfer-Encoding: gzip\r\n\r\nab" << QByteArray();
    QTest::newRow("a byte too large")
        << ok + "\r\n" + QByteArray(HttpAnswer::maxBodyBytes + 1, 'x') << QByteArray();
}

void tst_BoundedNetworkManager::failuresAreTold()
{
    // An answer that is cut keeps what came of its body; one that makes no sense has none.
    QFETCH(const QByteArray, start);
    RawServer server(false);
    server.start = start;
    const Got got = get(server.url());
    QTEST(got.body, "body");
    QVERIFY(got.error != QNetworkReply::NoError);
}

void tst_BoundedNetworkManager::abortKeepsWhatHasCome()
{
    // A request that is given up finishes once, and leaves what came of its body.
    RawServer server(false);
    server.start = "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nab";
    server.staysOpen = true;
    BoundedNetworkManager manager(nullptr);
    QNetworkReply *const reply = manager.get(QNetworkRequest(server.url()));
    QSignalSpy finished(reply, SIGNAL(finished()));
    QTRY_COMPARE(reply->bytesAvailable(), 2);
    reply->abort();
    reply->abort();
    QCOMPARE(finished.size(), 1);
    QVERIFY(reply->isFinished());
    QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
    QCOMPARE(reply->readAll(), QByteArray("ab"));

    // Given up before it has begun, it never connects.
    server.request.clear();
    QNetworkReply *const early = manager.get(QNetworkRequest(server.url()));
    early->abort();
    QVERIFY(early->isFinished());
    server.start = "HTTP/1.1 200 OK\r\n\r\n";
    server.staysOpen = false;
    get(server.url());
    QCOMPARE(server.request.count("GET "), 1);
}

void tst_BoundedNetworkManager::managerMayEndFirst()
{
    // A manager that ends takes its open requests with it, in whatever state.
    RawServer server(false);
    server.start = "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nab";
    server.staysOpen = true;
    auto manager = std::make_unique<BoundedNetworkManager>(nullptr);
    QPointer<QNetworkReply> reply = manager->get(QNetworkRequest(server.url()));
    manager.reset();
    QVERIFY(reply.isNull());
    manager = std::make_unique<BoundedNetworkManager>(nullptr);
    reply = manager->get(QNetworkRequest(server.url()));
    QTRY_COMPARE(reply->bytesAvailable(), 2);
    manager.reset();
    QVERIFY(reply.isNull());
}

void tst_BoundedNetworkManager::otherSchemesAreTheToolkits()
{
    // An address of another kind, and one that leads nowhere, are answered, too.
    QCOMPARE(get(QUrl(QStringLiteral("data:,ab"))).body, QByteArray("ab"));
    for (const char *const nowhere :
         {"http://", "http://127.0.0.1:1/", "http://255.255.255.255/"}) {
        const Got got = get(QUrl(QLatin1String(nowhere)));
        QVERIFY2(got.error != QNetworkReply::NoError, nowhere);
        QCOMPARE(got.body, QByteArray());
    }
}

void tst_BoundedNetworkManager::proxyIsTheToolkits()
{
    // Where a proxy is set, the toolkit asks it, and names it the whole address.
    RawServer proxy(false);
    proxy.start = "HTTP/1.1 200 OK\r\n\r\nab";
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.serverPort()));
    const auto forget =
        qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); });
    QCOMPARE(get(QUrl(QStringLiteral("http://a.example/b"))).body, QByteArray("ab"));
    QVERIFY(proxy.request.startsWith("GET http://a.example/b HTTP/1.1\r\n"));
}

void tst_BoundedNetworkManager::followsNoRedirection()
{
    // An answer that names another place is the answer, also where the toolkit asks for it.
    RawServer server(false);
    server.start = "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 2\r\n\r\nab";
    const auto check = [&server](const QUrl &url) {
        server.request.clear();
        const Got got = get(url);
        QCOMPARE(got.status, 302);
        QCOMPARE(got.body, QByteArray("ab"));
        QCOMPARE(server.request.count("GET "), 1);
    };
    check(server.url());
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server.serverPort()));
    const auto forget =
        qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); });
    check(QUrl(QStringLiteral("http://a.example/b")));
}

TWINSIFT_TEST_MAIN(tst_BoundedNetworkManager)
#include "tst_BoundedNetworkManager.moc"
