; GROW.COM /C copy SOURCE DESTINATION - a command processor for the
; FreeDOS test: has C:\COMMAND.COM run the same command, then appends
; "more" to SOURCE, as a writer still at work after the copy read it, and
; ends with COMMAND.COM's errorlevel (255 when something failed).
%include "run_program.inc"
bits 16
org 0x100
  keep_own_memory

  ; SOURCE is the word after "copy ".
  mov si, 0x81
.find:
  cmp byte [si], 13
  je fail
  cmp word [si], 'co'
  jne .next
  cmp word [si + 2], 'py'
  jne .next
  cmp byte [si + 4], ' '
  je .found
.next:
  inc si
  jmp .find
.found:
  add si, 5
  mov di, source
.copy:
  mov al, [si]
  cmp al, ' '
  jbe .copied
  mov [di], al
  inc si
  inc di
  jmp .copy
.copied:
  mov byte [di], 0

  ; The same tail for the real command processor.
  mov dx, shell
  exec_program
  jc fail
  mov ah, 0x4d               ; its errorlevel
  int 0x21
  mov [errorlevel], al
  mov dx, source
  mov ax, 0x3d01             ; open for writing
  int 0x21
  jc fail
  mov bx, ax
  xor cx, cx
  xor dx, dx
  mov ax, 0x4202             ; to its end
  int 0x21
  mov dx, more
  mov cx, 4
  mov ah, 0x40
  int 0x21
  jc fail
  mov ah, 0x3e
  int 0x21

  mov al, [errorlevel]
  mov ah, 0x4c
  int 0x21
fail:
  mov ax, 0x4cff
  int 0x21

  own_tail_block
shell: db 'C:\COMMAND.COM', 0
more: db 'more'
errorlevel: db 0
source: times 130 db 0
  times 256 db 0
stack_top:
image_end:
