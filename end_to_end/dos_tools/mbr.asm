; The test disk's master boot record: loads the active partition's boot
; sector at 0:7C00h and starts it, the BIOS's drive number still in DL.
bits 16
org 0x600
  cli
  xor ax, ax
  mov ss, ax
  mov sp, 0x7c00
  mov ds, ax
  mov es, ax
  sti
  cld
  mov si, 0x7c00
  mov di, 0x600
  mov cx, 256
  rep movsw
  jmp 0:relocated
relocated:
  mov si, 0x600 + 0x1be
  mov cx, 4
.find:
  test byte [si], 0x80
  jnz .found
  add si, 16
  loop .find
  int 0x18
.found:
  mov dh, [si + 1]
  mov cx, [si + 2]
  mov bx, 0x7c00
  mov ax, 0x0201
  int 0x13
  jc .fail
  cmp word [0x7dfe], 0xaa55
  jne .fail
  jmp 0:0x7c00
.fail:
  int 0x18
  times 0x1be - ($ - $$) db 0
