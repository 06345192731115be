; LOWMEM.COM KB PROGRAM [ARGUMENTS] - runs PROGRAM (a full path) with
; about KB kilobytes of memory free, and ends with its errorlevel
; (255 when it could not be run). The memory in between is held by a
; block of our own until PROGRAM ends.
%include "run_program.inc"
bits 16
org 0x100
  keep_own_memory

  mov si, 0x81
  call skip_blanks
  xor ax, ax
.digit:
  mov cl, [si]
  sub cl, '0'
  cmp cl, 9
  ja .number_done
  mov dx, 10
  mul dx
  add al, cl
  adc ah, 0
  inc si
  jmp .digit
.number_done:
  mov [kb], ax
  call skip_blanks
  mov [program], si
.name:
  cmp byte [si], ' '
  jbe .name_done
  inc si
  jmp .name
.name_done:
  ; The rest of the line is PROGRAM's command tail.
  mov di, tail + 1
  xor cx, cx
.copy:
  mov al, [si]
  cmp al, 13
  je .copied
  mov [di], al
  inc si
  inc di
  inc cx
  jmp .copy
.copied:
  mov byte [di], 13
  mov [tail], cl
  mov si, [program]
.terminate:
  cmp byte [si], ' '
  jbe .terminated
  inc si
  jmp .terminate
.terminated:
  mov byte [si], 0

  mov bx, 0xffff             ; the largest free block, in BX
  mov ah, 0x48
  int 0x21
  mov ax, [kb]
  mov cl, 6                  ; kilobytes to paragraphs
  shl ax, cl
  sub bx, ax
  jbe .run
  mov ah, 0x48               ; the block that is not left free
  int 0x21
.run:
  mov dx, [program]
  exec_program
  jc fail
  mov ah, 0x4d               ; PROGRAM's errorlevel
  int 0x21
  mov ah, 0x4c
  int 0x21
fail:
  mov ax, 0x4cff
  int 0x21

skip_blanks:
  cmp byte [si], ' '
  jne .done
  inc si
  jmp skip_blanks
.done:
  ret

; EXEC's parameter block: our environment, the tail, the two FCBs.
block:
  dw 0
  dw tail, 0
  dw 0x5c, 0
  dw 0x6c, 0
kb: dw 0
program: dw 0
saved_sp: dw 0
tail: times 130 db 0
  times 256 db 0
stack_top:
image_end:
