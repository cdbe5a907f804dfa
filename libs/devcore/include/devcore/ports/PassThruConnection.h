#pragma once
// A connection ("Pass Thru") that tunnels through a driver: its port is a
// PassThruPort bound to that driver, which it always owns.

#include <devcore/ports/Connection.h>

class PassThruConnection : public Connection
{
public:
    PassThruConnection();
    explicit PassThruConnection(IDriver* driver);
    ~PassThruConnection() override;

    // Replaces the port by a new pass-through port on driver; null gives 20.
    ErrorID Assign(IDriver* driver) override;
    using Connection::Assign;
};
