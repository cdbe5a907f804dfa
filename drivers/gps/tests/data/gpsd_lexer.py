#!/usr/bin/python3
"""Cuts a byte file into packets with gpsd's packet lexer and prints one line
per packet: the packet type gpsd gives it (1: NMEA, -1: rejected) and the
packet without its line end."""
import os
import sys

import gps.packet

lexer = gps.packet.new()
fd = os.open(sys.argv[1], os.O_RDONLY)
while True:
    length, kind, packet, _ = lexer.get(fd)
    if length <= 0:
        break
    text = packet.decode("latin-1").rstrip("\r\n")
    print("%d\t%s" % (kind, text))
os.close(fd)
