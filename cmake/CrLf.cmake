# Copies the text IN to OUT with every line ended by CR LF.
#   cmake -DIN=file -DOUT=file -P CrLf.cmake
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
