# cmake -DIN=FILE -DOUT=FILE -P crlf.cmake: copies a text file with CR LF
# line ends, for readers on Windows and DOS.
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
