# Writes range.bin: four NovAtel OEM4 binary RANGEB logs (GPS week 2200,
# one second apart, four satellites each), the third with a damaged CRC-32.
# range.obs beside it is what rtklib made of the file:
#   python3 make-range.py range.bin
#   convbin -r nov -o range.obs range.bin
import struct, sys
def crc32(data):
    crc = 0
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xEDB88320 if crc & 1 else crc >> 1
    return crc
def frame(msgid, week, ms, body, damage=False):
    hdr = struct.pack('<BBBBHBBHHBBHIIHH', 0xAA, 0x44, 0x12, 28, msgid, 0, 32, len(body), 0, 0xA0, 180, week, ms, 0, 0, 0)
    assert len(hdr) == 28
    msg = hdr + body
    c = crc32(msg)
    if damage: c ^= 1
    return msg + struct.pack('<I', c)
def rangeb(epoch):
    sats = [(3, 21000000.0), (7, 22000000.0), (12, 23000000.0), (19, 24000000.0)]
    body = struct.pack('<I', len(sats))
    for i, (prn, psr) in enumerate(sats):
        psr += epoch * 100.123
        status = (1 << 10) | (1 << 12) | (i << 5) | 4  # phase lock, code lock, channel, tracking state
        body += struct.pack('<HHdfdffffI', prn, 0, psr, 0.05, -psr / 0.19029367, 0.01, -1234.5, 45.0, 100.0 + epoch, status)
    return body
out = b''
for e in range(4):
    out += frame(43, 2200, 345600000 + e * 1000, rangeb(e), damage=(e == 2))
open(sys.argv[1], 'wb').write(out)
