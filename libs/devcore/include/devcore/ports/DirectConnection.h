#pragma once
// A connection straight to a port ("Direct").

#include <devcore/ports/Connection.h>

class DirectConnection : public Connection
{
public:
    DirectConnection();
    ~DirectConnection() override;
};
