; Ends the test machine: qemu's isa-debug-exit device at port F4h exits
; with the byte written (the status is byte * 2 + 1).
bits 16
org 0x100
  mov dx, 0xf4
  xor al, al
  out dx, al
  ; Without the device, end as a program.
  mov ax, 0x4c00
  int 0x21
