#pragma once

#include <QMap>
#include <QString>

#include <memory>

namespace ado {

class Session;

// The way into this folder from outside. In a build without PostgreSQL (-DFAKTURA_POSTGRES=OFF)
// NoPostgres.cpp is all that is left of it: both raise kUnspecified, which says so.

/// The keywords of a URI "postgresql://user:password@host:port/database?keyword=value", percent
/// signs resolved. Raises kUnspecified, without showing the text, when it is none.
[[nodiscard]] QMap<QString, QString> postgresKeywords(const QString &uri);

/// A new session with the server that libpq's keywords name. Raises as connectPostgres does.
[[nodiscard]] std::unique_ptr<Session> openPostgres(const QMap<QString, QString> &keywords);

} // namespace ado
