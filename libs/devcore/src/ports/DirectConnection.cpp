#include <devcore/ports/DirectConnection.h>

DirectConnection::DirectConnection() : Connection(String(L"Direct")) {}

DirectConnection::~DirectConnection() = default;
