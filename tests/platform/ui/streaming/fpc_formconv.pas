{ Converts form files with the Free Pascal run-time library's own reader and writer of
  the binary form format, as an independent check of ours.
    fpc_formconv b2t IN OUT   binary form to text (ObjectBinaryToText)
    fpc_formconv t2b IN OUT   text form to binary (ObjectTextToBinary) }
program fpc_formconv;

{$mode objfpc}{$H+}

uses
  Classes, SysUtils;

var
  Input, Output: TFileStream;
begin
  if (ParamCount <> 3) or ((ParamStr(1) <> 'b2t') and (ParamStr(1) <> 't2b')) then
  begin
    WriteLn(StdErr, 'usage: fpc_formconv b2t|t2b IN OUT');
    Halt(2);
  end;
  try
    Input := TFileStream.Create(ParamStr(2), fmOpenRead);
    try
      Output := TFileStream.Create(ParamStr(3), fmCreate);
      try
        if ParamStr(1) = 'b2t' then
          ObjectBinaryToText(Input, Output)
        else
          ObjectTextToBinary(Input, Output);
      finally
        Output.Free;
      end;
    finally
      Input.Free;
    end;
  except
    on E: Exception do
    begin
      WriteLn(StdErr, 'fpc_formconv: ', E.ClassName, ': ', E.Message);
      Halt(1);
    end;
  end;
end.
