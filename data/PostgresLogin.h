#pragma once

struct ConnectInfo;
struct pg_conn;

namespace PostgresLogin {

// A connection to the server database the address names, under the login given; "Mode=Read"
// makes every transaction on it read-only. Throws DbError saying whether the server was not
// reached, refused the login, or has no such database, followed by the server's own words.
pg_conn *Connect(const ConnectInfo &info);

} // namespace PostgresLogin
