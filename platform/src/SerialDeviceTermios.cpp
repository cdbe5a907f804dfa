#include "SerialDeviceTermios.h"

#include <asm/termbits.h>
#include <cerrno>
#include <sys/ioctl.h>

namespace
{

void Raw(struct termios2& tio)
{
    tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXANY | IGNPAR);
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
}

} // namespace

bool MakeLineRaw(int fd)
{
    struct termios2 tio
    {
    };
    if (::ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    Raw(tio);
    return ::ioctl(fd, TCSETS2, &tio) == 0;
}

bool WriteLineSettings(int fd, const SerialControlBlock& block)
{
    if (block.baudRate == 0 || block.byteSize < 5 || block.byteSize > 8)
    {
        // Rate 0 would hang the line up.
        errno = EINVAL;
        return false;
    }
    struct termios2 tio
    {
    };
    if (::ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    Raw(tio);
    tio.c_cflag &= ~CSIZE;
    tio.c_cflag |= block.byteSize == 5 ? CS5 : block.byteSize == 6 ? CS6 : block.byteSize == 7 ? CS7 : CS8;
    tio.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    switch (block.parity)
    {
    case SerialParity::None:
        break;
    case SerialParity::Odd:
        tio.c_cflag |= PARENB | PARODD;
        break;
    case SerialParity::Even:
        tio.c_cflag |= PARENB;
        break;
    case SerialParity::Mark:
        tio.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case SerialParity::Space:
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    }
    if (block.stopBits == SerialStopBits::One)
        tio.c_cflag &= ~CSTOPB;
    else
        tio.c_cflag |= CSTOPB;
    const bool checkParity = block.parityCheck && block.parity != SerialParity::None;
    tio.c_iflag = checkParity ? (tio.c_iflag | INPCK) : (tio.c_iflag & ~INPCK);
    const bool ctsFlow = block.outxCtsFlow || block.rtsControl == SerialLineControl::Handshake;
    tio.c_cflag = ctsFlow ? (tio.c_cflag | CRTSCTS) : (tio.c_cflag & ~CRTSCTS);
    tio.c_iflag = block.outX ? (tio.c_iflag | IXON) : (tio.c_iflag & ~IXON);
    tio.c_iflag = block.inX ? (tio.c_iflag | IXOFF) : (tio.c_iflag & ~IXOFF);
    tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = block.baudRate;
    tio.c_ospeed = block.baudRate;
    return ::ioctl(fd, TCSETS2, &tio) == 0;
}

bool ReadLineSettings(int fd, SerialControlBlock& block)
{
    struct termios2 tio
    {
    };
    if (::ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    block.baudRate = tio.c_ospeed;
    switch (tio.c_cflag & CSIZE)
    {
    case CS5:
        block.byteSize = 5;
        break;
    case CS6:
        block.byteSize = 6;
        break;
    case CS7:
        block.byteSize = 7;
        break;
    default:
        block.byteSize = 8;
        break;
    }
    if (!(tio.c_cflag & PARENB))
        block.parity = SerialParity::None;
    else if (tio.c_cflag & CMSPAR)
        block.parity = (tio.c_cflag & PARODD) ? SerialParity::Mark : SerialParity::Space;
    else
        block.parity = (tio.c_cflag & PARODD) ? SerialParity::Odd : SerialParity::Even;
    block.stopBits = (tio.c_cflag & CSTOPB) ? SerialStopBits::Two : SerialStopBits::One;
    block.parityCheck = (tio.c_iflag & INPCK) != 0;
    block.outxCtsFlow = (tio.c_cflag & CRTSCTS) != 0;
    block.outX = (tio.c_iflag & IXON) != 0;
    block.inX = (tio.c_iflag & IXOFF) != 0;
    return true;
}
