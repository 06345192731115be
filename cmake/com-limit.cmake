# The most bytes TOVREL.COM may take: checked by the DOS build on every link
# and by the dos.size test.
set(TOVREL_COM_LIMIT 22528)
